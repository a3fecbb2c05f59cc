// Every function declared in the program's headers follows one convention:
// lowerCamelCase. Constructors, types and macros are the only names that
// start with an upper-case letter before an opening parenthesis.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TestNaming : public QObject
{
    Q_OBJECT

private:
    static QString sourceFolder() { return QStringLiteral(QT_TESTCASE_SOURCEDIR "/../src"); }

    // The text of a header without comments, string literals and macro definitions.
    static QString codeOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QString text = QString::fromUtf8(file.readAll());
        static const QRegularExpression blockComments(QStringLiteral("/\\*.*?\\*/"),
                                                      QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression lineComments(QStringLiteral("//[^\n]*"));
        static const QRegularExpression strings(QStringLiteral("\"(\\\\.|[^\"\\\\\n])*\""));
        static const QRegularExpression macros(QStringLiteral("#define([^\n]*\\\\\n)*[^\n]*"));
        text.remove(blockComments);
        text.remove(lineComments);
        text.remove(strings);
        text.remove(macros);
        return text;
    }

private slots:
    void headersDeclareNoUpperCaseFunctions()
    {
        QStringList headers;
        QDirIterator it(sourceFolder(), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            headers << it.next();
        QVERIFY2(headers.size() > 20, qPrintable(sourceFolder()));

        // Types are named in upper case: collect every class, struct, enum and alias of the program.
        QSet<QString> types;
        static const QRegularExpression typeName(
            QStringLiteral("\\b(?:class|struct|enum(?:\\s+class)?|using|typedef|namespace)\\s+([A-Z]\\w*)"));
        QHash<QString, QString> code;
        for (const QString &h : headers) {
            code.insert(h, codeOf(h));
            for (const auto &m : typeName.globalMatch(code.value(h)))
                types.insert(m.captured(1));
        }
        static const QRegularExpression call(QStringLiteral("\\b([A-Z][A-Za-z0-9_]*)\\s*\\("));
        QStringList offenders;
        for (const QString &h : headers) {
            for (const auto &m : call.globalMatch(code.value(h))) {
                const QString name = m.captured(1);
                const bool macro = name == name.toUpper() || name.startsWith(QLatin1Char('Q'));
                if (!types.contains(name) && !macro)
                    offenders << QDir(sourceFolder()).relativeFilePath(h) + QStringLiteral(": ") + name;
            }
        }
        offenders.removeDuplicates();
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestNaming)
#include "tst_naming.moc"
