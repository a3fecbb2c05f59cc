#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace brevanta
{

// The settings file: an INI text file of sections and keys. Section and key
// names compare without regard to case. The file is parsed once, at the first
// read, and again only when it changed on the disk (its size, inode or time
// stamp moved); every write goes to disk at once, through a new file renamed
// over the old one, so a crash or a full disk never leaves a half-written
// file. Lines, sections and keys the program does not know are kept as they
// stand.
class SettingsFile
{
public:
    explicit SettingsFile(const QString &path);

    const QString &path() const { return m_path; }

    // Text value, empty when missing.
    QString readStr(const QString &section, const QString &key) const;
    // Any integer other than 0 is true; missing or unreadable gives true.
    bool readBool(const QString &section, const QString &key) const;
    // Decimal or "0x" hexadecimal; missing or unreadable gives def.
    int readInt(const QString &section, const QString &key, int def) const;
    // Whether the key is present at all.
    bool contains(const QString &section, const QString &key) const;

    // These write at once and throw AppError naming the file when it cannot be written.
    void writeStr(const QString &section, const QString &key, const QString &value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeInt(const QString &section, const QString &key, int value);

    // Several keys in one replacement of the file (the save on exit).
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    void writeMany(const QVector<Entry> &entries);

    // Parses an integer the way the settings file stores it.
    static bool parseInt(const QString &text, int *value);

    // How often the file was parsed for reading (tests count it).
    int parseCount() const { return m_parses; }

    struct Stamp {
        bool exists = false;
        qint64 size = 0, inode = 0, modified = 0;
        bool operator!=(const Stamp &o) const
        {
            return exists != o.exists || size != o.size || inode != o.inode || modified != o.modified;
        }
    };

private:
    QStringList readLines(bool *exists) const;
    bool find(const QString &section, const QString &key, QString *value) const;
    void index(const QStringList &lines) const;

    QString m_path;
    // "section\nkey" in lower case -> value, of the file as last read or written.
    mutable QHash<QString, QString> m_values;
    mutable Stamp m_stamp;
    mutable bool m_indexed = false;
    mutable int m_parses = 0;
};

// A window's or column's size or position from the settings: a value that
// is missing, unreadable, negative or beyond 100,000 gives def, so an absurd
// stored value is neither used nor written back.
int readExtentSetting(const QString &section, const QString &key, int def);

// The program's own settings file (the program folder's one).
SettingsFile &settings();

// The design's routine names, on the program's settings file.
QString readStringSetting(const QString &section, const QString &key);
void writeStringSetting(const QString &section, const QString &key, const QString &value);
bool readBoolSetting(const QString &section, const QString &key);
void writeBoolSetting(const QString &section, const QString &key, bool value);
int readIntSetting(const QString &section, const QString &key, int def);
void writeIntSetting(const QString &section, const QString &key, int value);

} // namespace brevanta
