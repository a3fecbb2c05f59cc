#pragma once

// The world of the update tests: a publisher with its key, the published
// programs (the stand-in program of tests/fakeprogram), a program folder with
// the running build in it, and a driver that presses Cancel in the progress window.

#include "app/updatecheck.h"
#include "security/signing.h"
#include "security/updatemanifest.h"
#include "testhttpserver.h"
#include "testworld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(QList<brevanta::TestHttpServer::Answer>)
Q_DECLARE_METATYPE(brevanta::UpdateCheck::Result)

namespace brevanta
{
namespace updatetest
{
using Answer = TestHttpServer::Answer;
using Result = UpdateCheck::Result;

inline const QString kOwnVersion = QStringLiteral("5.0.0");
inline const QString kNewVersion = QStringLiteral("5.0.1");
inline const QString kNoConnection = QStringLiteral("Brevanta could not connect to internet.");
inline const QString kUnreadable = QStringLiteral("Brevanta could not read the update information on the server.");
inline const QString kUntrusted =
    QStringLiteral("The update information on the server is not signed with Brevanta's update "
                   "key, so it cannot be trusted. Nothing was downloaded.");
inline const QString kLatest = QStringLiteral("You have the latest version of Brevanta.");
inline const QString kQuestion =
    QStringLiteral("You do not have the latest version of Brevanta.\n\nWould you like to download the new version?");
inline const QString kUpdated = QStringLiteral("You have successfully updated Brevanta.\nBrevanta 5.0.1 starts now.");
inline const QString kDownloadFailed = QStringLiteral("Unable to download file.");
inline const QString kUnchanged = QStringLiteral("The installed program was not changed.");

// Short waits keep the tests of a silent server quick.
inline constexpr int kShortTimeoutMs = 400;

inline QStringList shownAsText(const ScriptedPrompter &p)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : p.shown)
        out << s.kind + QLatin1Char(':') + s.text;
    return out;
}

// Each text shown starts with the expected one, in order.
inline bool shownStartWith(const ScriptedPrompter &p, const QStringList &expected)
{
    const QStringList shown = shownAsText(p);
    if (shown.size() != expected.size())
        return false;
    for (int i = 0; i < shown.size(); ++i)
        if (!shown.at(i).startsWith(expected.at(i)))
            return false;
    return true;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A published program: the tests' stand-in program with its behaviour
// ("version 5.0.1", "fail", "hang") appended.
inline QByteArray programThat(const QByteArray &behaviour)
{
    static const QByteArray fake = readAll(qEnvironmentVariable("BREVANTA_FAKEPROGRAM"));
    if (fake.isEmpty())
        qFatal("BREVANTA_FAKEPROGRAM names no program (run through ctest)");
    return fake + "\nFAKE-BREVANTA:" + behaviour + '\n';
}
inline QByteArray newProgram()
{
    return programThat("version " + kNewVersion.toLatin1());
}

// The publisher's key and the manifests it signs.
struct Publisher {
    signing::KeyPair keys = signing::generateKeyPair();

    QByteArray manifest(const QByteArray &program, const QString &version = kNewVersion) const
    {
        UpdateManifest m;
        m.version = version;
        m.size = program.size();
        m.sha256 = signing::sha256(program);
        m.signWith(keys.secretKey);
        return m.toText();
    }
};

inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A program folder with the running executable in it, and the check set up
// against the test server; the hooks record what happened.
struct Installation {
    QTemporaryDir dir;
    QString executable;
    int releasedAt = -1; // number of prompter entries when the database was released
    int ended = 0;
    UpdateCheck::Setup setup;

    Installation(const QString &server, const QString &exeName, const ScriptedPrompter &prompter,
                 const Publisher &publisher)
    {
        executable = dir.filePath(exeName);
        writeFile(executable, "the running build");
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
        setup.baseAddress = server;
        setup.ownVersion = kOwnVersion;
        setup.publicKey = publisher.keys.publicKey;
        setup.executablePath = executable;
        setup.timeoutMs = kShortTimeoutMs;
        setup.releaseDatabase = [this, &prompter] { releasedAt = prompter.shown.size(); };
        setup.endProcess = [this] { ++ended; };
    }
};

// Presses Cancel in the progress window as soon as it shows (and remembers
// whether the bar had moved).
struct CancelWhenShown {
    QTimer timer;
    bool pressed = false;
    int barValue = -1;
    CancelWhenShown()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("UpdateProgress") || !w->isVisible() || pressed)
                    continue;
                auto *bar = w->findChild<QProgressBar *>(QStringLiteral("UpdateProgressBar"));
                if (bar && bar->maximum() > 0 && bar->value() <= 0)
                    return; // a download: wait until some of it arrived
                barValue = bar ? bar->value() : -1;
                pressed = true;
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("UpdateProgressCancel")), Qt::LeftButton);
                return;
            }
        });
        timer.start();
    }
};

} // namespace updatetest
} // namespace brevanta
