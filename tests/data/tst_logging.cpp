#include "core/errors.h"
#include "core/logging.h"
#include "data/statementquery.h"
#include "testworld.h"

#include <QCoreApplication>
#include <QMutex>
#include <QTest>

using namespace brevanta;

namespace
{
// What the log categories wrote while a test listened.
QMutex g_lock;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_lock);
        g_lines << QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(context.category)).arg(type).arg(message);
    }
    if (g_previous && !QByteArray(context.category).startsWith("brevanta."))
        g_previous(type, context, message);
}

QStringList linesOf(const char *category)
{
    QMutexLocker lock(&g_lock);
    QStringList out;
    for (const QString &l : std::as_const(g_lines))
        if (l.startsWith(QString::fromLatin1(category) + QLatin1Char('|')))
            out << l;
    return out;
}
} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QMutexLocker lock(&g_lock);
        g_lines.clear();
    }

    // The rule in QT_LOGGING_RULES turns on the debug level of the one
    // category it names; the others stay silent, as all do without a rule.
    void rulesChooseCategories()
    {
        QVERIFY(lcDb().isDebugEnabled());
        QVERIFY(!lcUpdate().isDebugEnabled());
        QVERIFY(!lcReport().isDebugEnabled());
    }

    // A failing statement leaves its text and the engine's reason in the log.
    void failingStatementIsLogged()
    {
        TestWorld w;
        DataModule &d = w.openData();
        Q_UNUSED(d);
        g_previous = qInstallMessageHandler(keepMessage);
        StatementQuery q(QStringLiteral("q"));
        q.setSql(QStringLiteral("SELECT NO_SUCH_COLUMN FROM STRAINS"));
        bool thrown = false;
        try {
            q.open();
        } catch (const DbError &) {
            thrown = true;
        }
        qInstallMessageHandler(g_previous);
        QVERIFY(thrown);
        const QStringList lines = linesOf("brevanta.db");
        QVERIFY2(!lines.isEmpty(), "nothing logged on brevanta.db");
        bool named = false;
        for (const QString &l : lines)
            named = named || (l.contains(QStringLiteral("SELECT NO_SUCH_COLUMN FROM STRAINS")) &&
                              l.contains(QStringLiteral("NO_SUCH_COLUMN")) && l.contains(QStringLiteral("failed")));
        QVERIFY2(named, qPrintable(lines.join(QLatin1Char('\n'))));
        for (const QString &l : lines)
            QVERIFY(l.section(QLatin1Char('|'), 1, 1).toInt() == QtDebugMsg);
    }

    // Connection events go to the same category.
    void connectionEventsAreLogged()
    {
        g_previous = qInstallMessageHandler(keepMessage);
        {
            TestWorld w;
            w.openData();
            w.closeData();
        }
        qInstallMessageHandler(g_previous);
        const QString all = linesOf("brevanta.db").join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QStringLiteral("opened")), qPrintable(all));
    }
};

int main(int argc, char **argv)
{
    // As a user turns the database messages on.
    qputenv("QT_LOGGING_RULES", "brevanta.db.debug=true");
    QCoreApplication app(argc, argv);
    TestLogging test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logging.moc"
