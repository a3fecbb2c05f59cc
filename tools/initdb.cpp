// brevanta-initdb PATH [--demo]: creates a new Brevanta database file, or a
// database on a server (host:/path/file.fdb) as the user ISC_USER with the
// password ISC_PASSWORD.
#include "core/errors.h"
#include "data/connection.h"
#include "data/dbcreate.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Each "--demo" is removed wherever it stands, repeats included, so the remaining list holds
    // only the path; demo is true if at least one was found.
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    QTextStream err(stderr);
    // Exactly one argument must be left, and it may not look like an option, so "--help" or a
    // mistyped flag shows the usage instead of becoming a file name.
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: brevanta-initdb PATH [--demo]\n"
               "Creates a new database file with the schema and the account admin (no password);\n"
               "--demo adds a small example laboratory. A server path (host:/path/file.fdb)\n"
               "creates the database through the server as ISC_USER with ISC_PASSWORD.\n";
        // Exit code 2 means bad usage, 1 means creation failed, and 0 means success.
        return 2;
    }
    // Credentials are set before createDatabase runs; an unset ISC_USER becomes SYSDBA, and an
    // unset ISC_PASSWORD gives an empty password.
    brevanta::Connection::setCredentials(qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA")),
                                         qEnvironmentVariable("ISC_PASSWORD"));
    try {
        brevanta::createDatabase(args.first(), demo);
    } catch (const brevanta::AppError &e) {
        err << "brevanta-initdb: " << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "created " << args.first() << (demo ? " with demo data" : "") << "\n";
    return 0;
}
