/*
 * Reads and writes an INI-style settings file whose section and key names match without regard to
 * case. Reads go through find(), which parses the file into an index keyed by lower-cased section
 * and key, and parses again only when the file's stamp changes. Writes read the lines afresh and
 * edit them in place, so comments and order survive; they replace the file whole through SafeFile,
 * then reindex from the lines written. settings() keeps one instance for the current settings
 * path, and the free functions read and write through it.
 */
#include "core/settingsfile.h"

#include "core/apppaths.h"
#include "core/errors.h"
#include "core/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

#include <sys/stat.h>

namespace brevanta
{

namespace
{

bool isSectionLine(const QString &trimmed, QString *name)
{
    // Example: "[ Main ]" gives the name "Main", "[]" gives an empty name, and "[" alone is too
    // short to count.
    if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return false;
    *name = trimmed.mid(1, trimmed.size() - 2).trimmed();
    return true;
}

bool isKeyLine(const QString &line, QString *key, QString *value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    // An equals sign at the very start, or none at all, makes no key line; the value may hold
    // further equals signs.
    if (eq <= 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString writeError(const QString &path, const QString &reason)
{
    return QStringLiteral("The settings file \"%1\" cannot be written: %2").arg(path, reason);
}

QString indexKey(const QString &section, const QString &key)
{
    // Lower-casing both parts gives the case-blind match that find() and index() rely on.
    return section.toLower() + QLatin1Char('\n') + key.toLower();
}

// What tells one version of the file from another without reading it.
SettingsFile::Stamp stampOf(const QString &path)
{
    struct stat st;
    // A file that cannot be stat'ed, whether missing or unreachable, gives the default stamp.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, static_cast<qint64>(st.st_size), static_cast<qint64>(st.st_ino),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Whether a line sets a password ("Password=..." with a value, any section).
bool holdsPassword(const QStringList &lines)
{
    for (const QString &line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && sameName(line.left(eq).trimmed(), QStringLiteral("Password")) &&
            !line.mid(eq + 1).trimmed().isEmpty())
            return true;
    }
    return false;
}

// Sets key=value in the lines, keeping everything else as it stands.
void setInLines(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    int sectionStart = -1;
    int lastEntry = -1;
    QString name, k;
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (isSectionLine(trimmed, &name)) {
            // Only the first section of that name is searched: the next section header ends it.
            if (sectionStart >= 0)
                break;
            if (sameName(name, section)) {
                sectionStart = i;
                lastEntry = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (!trimmed.isEmpty())
            lastEntry = i;
        if (isKeyLine(lines[i], &k, nullptr) && sameName(k, key)) {
            // The key keeps its spelling from the file; only the value is replaced, and spaces
            // around the equals sign are dropped.
            lines[i] = k + QLatin1Char('=') + value;
            return;
        }
    }
    if (sectionStart >= 0) {
        // Example: in "[A]", "x=1", "", "[B]", setting A/y=2 inserts "y=2" at index 2, after the
        // last non-blank line of A and before the blank line.
        lines.insert(lastEntry + 1, key + QLatin1Char('=') + value);
        return;
    }
    // A missing section goes at the end after one blank line, with trailing blank lines trimmed
    // first.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines << QString();
    lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
}

} // namespace

SettingsFile::SettingsFile(const QString &path) : m_path(path) {}

QStringList SettingsFile::readLines(bool *exists) const
{
    QFile file(m_path);
    *exists = file.exists();
    // exists is set before opening, so a file that exists but cannot be opened yields an empty
    // list with exists true; writeMany tells these apart.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

void SettingsFile::index(const QStringList &lines) const
{
    m_values.clear();
    QString section, name, k, v;
    bool inSection = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (isSectionLine(trimmed, &name)) {
            section = name;
            inSection = true;
            continue;
        }
        // The first of a key that appears twice counts; keys before any section count for none.
        if (inSection && isKeyLine(line, &k, &v)) {
            const QString at = indexKey(section, k);
            if (!m_values.contains(at))
                m_values.insert(at, v);
        }
    }
}

bool SettingsFile::find(const QString &section, const QString &key, QString *value) const
{
    // The file is read once and again only when it changed on the disk.
    const Stamp now = stampOf(m_path);
    // m_indexed forces the first parse even when the stamps compare equal; m_parses counts each
    // parse.
    if (!m_indexed || now != m_stamp) {
        bool exists = false;
        index(readLines(&exists));
        m_stamp = now;
        m_indexed = true;
        ++m_parses;
    }
    const auto it = m_values.constFind(indexKey(section, key));
    if (it == m_values.constEnd())
        return false;
    *value = it.value();
    return true;
}

bool SettingsFile::parseInt(const QString &text, int *value)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // Examples: "0x1F" gives 31, "-0x10" gives -16 and " 42 " gives 42; text that fails to parse
    // leaves *value untouched.
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        v = static_cast<int>(t.mid(2).toUInt(&ok, 16));
    else if (t.startsWith(QStringLiteral("-0x"), Qt::CaseInsensitive))
        v = -static_cast<int>(t.mid(3).toUInt(&ok, 16));
    else
        v = t.toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

QString SettingsFile::readStr(const QString &section, const QString &key) const
{
    QString v;
    return find(section, key, &v) ? v : QString();
}

bool SettingsFile::readBool(const QString &section, const QString &key) const
{
    // A missing or unparsable value reads as true through the default 1; only a number equal to
    // zero reads as false.
    return readInt(section, key, 1) != 0;
}

int SettingsFile::readInt(const QString &section, const QString &key, int def) const
{
    QString text;
    int v = def;
    if (!find(section, key, &text) || !parseInt(text, &v))
        return def;
    return v;
}

bool SettingsFile::contains(const QString &section, const QString &key) const
{
    QString v;
    return find(section, key, &v);
}

void SettingsFile::writeStr(const QString &section, const QString &key, const QString &value)
{
    writeMany({{section, key, value}});
}

void SettingsFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeStr(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsFile::writeInt(const QString &section, const QString &key, int value)
{
    writeStr(section, key, QString::number(value));
}

void SettingsFile::writeMany(const QVector<Entry> &entries)
{
    QFileInfo info(m_path);
    // An existing file that cannot be both read and written is refused before any change.
    if (info.exists() && (!info.isWritable() || !info.isReadable()))
        throw AppError(writeError(m_path, QStringLiteral("the file is read-only.")));
    bool exists = false;
    QStringList lines = readLines(&exists);
    // A non-empty file that read as no lines was not read, and rewriting it from nothing would
    // lose its contents.
    if (exists && lines.isEmpty() && info.size() > 0)
        throw AppError(writeError(m_path, QStringLiteral("the file cannot be read.")));
    for (const Entry &e : entries) {
        // A value is one line: a line break would split it into a key of its own.
        QString value = e.value;
        value.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        setInLines(lines, e.section, e.key, value);
    }

    const QByteArray data = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    SafeFile out(m_path, [](const QString &path, const QString &reason) {
        return AppError(writeError(path, reason + QLatin1Char('.')));
    });
    // begin() gave the new file the old permissions; a password tightens them to owner-only before
    // any byte is written.
    out.begin();
    // A file that holds a password is readable by its owner only (0600).
    if (holdsPassword(lines) && ::fchmod(out.descriptor(), S_IRUSR | S_IWUSR) != 0)
        throw AppError(writeError(m_path, QStringLiteral("it cannot be made readable by its owner only.")));
    out.put(data);
    out.commit();
    // What was written is what the next read finds, without reading it again.
    index(lines);
    // This is the stamp of the file just renamed into place, so the next find() does not parse it
    // again.
    m_stamp = stampOf(m_path);
    m_indexed = true;
}

SettingsFile &settings()
{
    static std::unique_ptr<SettingsFile> file;
    const QString path = AppPaths::settingsFile();
    // A changed settings path gives a fresh instance, dropping the index built for the old file.
    if (!file || file->path() != path)
        file = std::make_unique<SettingsFile>(path);
    return *file;
}

QString readStringSetting(const QString &section, const QString &key)
{
    return settings().readStr(section, key);
}
void writeStringSetting(const QString &section, const QString &key, const QString &value)
{
    settings().writeStr(section, key, value);
}
bool readBoolSetting(const QString &section, const QString &key)
{
    return settings().readBool(section, key);
}
void writeBoolSetting(const QString &section, const QString &key, bool value)
{
    settings().writeBool(section, key, value);
}
int readIntSetting(const QString &section, const QString &key, int def)
{
    return settings().readInt(section, key, def);
}
void writeIntSetting(const QString &section, const QString &key, int value)
{
    settings().writeInt(section, key, value);
}

int readExtentSetting(const QString &section, const QString &key, int def)
{
    constexpr int kLargest = 100000;
    const int v = settings().readInt(section, key, def);
    // Example: with kLargest at 100000, -5 and 100001 both return def, while 0 and 100000 are
    // kept.
    return v < 0 || v > kLargest ? def : v;
}

} // namespace brevanta
