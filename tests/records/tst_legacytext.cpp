// Databases whose text columns have no character set: what other tools and
// older engine versions leave behind. Each test builds its own, once with the
// bytes of Windows-1252 and once with those of UTF-8.

#include "attachments/attachmentstore.h"
#include "browse/searchstatements.h"
#include "browse/sortstatements.h"
#include "core/settingsfile.h"
#include "data/connection.h"
#include "data/datasetmodel.h"
#include "data/diskstructure.h"
#include "data/fbstatement.h"
#include "data/legacytext.h"
#include "data/statementquery.h"
#include "data/textcolumns.h"
#include "data/utf8conversion.h"
#include "legacydatabase.h"
#include "recordtesting.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>

using namespace brevanta;

namespace
{

// The constants mix characters above ASCII that Windows-1252 can also hold, so either database can
// store them while their stored bytes differ between the two encodings.
const QString kName = QStringLiteral("BY-µl-37°C-Müller");
const QString kComment = QStringLiteral("Größe 5 µm");
const QString kSpecies = QStringLiteral("Hefe ä");
const QString kLocation = QStringLiteral("Kühlschrank 2");

// Produces the bytes a legacy database would hold for text; the nullptr means the codec gives no
// report of a refused character, which these constants never need.
QByteArray bytesOf(const QString &text, bool utf8)
{
    return utf8 ? text.toUtf8() : LegacyCodec().encode(text, nullptr);
}

// A world whose database has no character set, its rows written in one encoding.
struct LegacyWorld {
    TestWorld world{false};
    // Chooses the encoding of every row the constructor inserts; data-driven tests take it from
    // the "utf8" column that addEncodings() declares.
    bool utf8;
    std::unique_ptr<DataModule> dmodHolder;
    // Tests queue dialog scripts here before calling the workflow; in the refusal test two queued
    // scripts meet two shown dialogs, one each.
    ScriptedContext context;
    // Built only in open(), because a RecordWorkflow needs the opened DataModule.
    std::unique_ptr<RecordWorkflow> workflow;

    explicit LegacyWorld(bool inUtf8, const QList<QByteArray> &extra = {}) : utf8(inUtf8)
    {
        // The database is created and filled before anything opens it, so every row holds raw
        // bytes that no program conversion has touched.
        LegacyDatabase::create(world.dbPath());
        // Each text literal is spliced into the SQL as bytes, so the database stores exactly the
        // chosen encoding.
        auto b = [this](const QString &t) { return bytesOf(t, utf8); };
        // Strains 2 and 3 are pure ASCII, and strain 4 begins with a non-ASCII letter, which gives
        // the sort test one name whose bytes sort after "Zeta".
        QList<QByteArray> rows = {
            "INSERT INTO SPECIES (ID, NAME, COLOR) VALUES (1, '" + b(kSpecies) + "', 0)",
            "INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES (1, '" + b(kLocation) + "', 0)",
            "INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COMMENT1, COMMENT2, LOCATION, COLOR) VALUES (1, '" +
                b(kName) + "', 1, 1, '" + b(kComment) + "', 'old', 1, 0)",
            "INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR) VALUES (2, 'Zeta', 1, 2, 0)",
            "INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR) VALUES (3, 'Abc', 1, 3, 0)",
            "INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR) VALUES (4, '" + b(QStringLiteral("Äpfel")) +
                "', 1, 4, 0)",
        };
        // The extra statements run after the base rows, so they can point at species 1 and
        // location 1.
        LegacyDatabase::exec(world.dbPath(), rows + extra);
        // open() later finds the database through this setting.
        writeStringSetting(QStringLiteral("Database"), QStringLiteral("Path"), world.dbPath());
    }
    // Must be called before dmod(), select() or workflow are used; species 1 is the only species
    // the constructor inserts.
    DataModule &open()
    {
        DataModule &d = world.openData();
        workflow = std::make_unique<RecordWorkflow>(d, context);
        context.species = 1;
        return d;
    }
    DataModule &dmod() { return *world.dmod(); }
    // A failing QVERIFY returns only from this helper, so the calling test records the failure but
    // keeps running.
    void select(Kind kind, int id) { QVERIFY(dmod().dataset(kind)->locate(QStringLiteral("ID"), id)); }
    // Reads the stored bytes straight from the file through LegacyDatabase, without the program's
    // decoding, so tests can compare exact encodings.
    QByteArray raw(const QString &column, int id) const
    {
        return LegacyDatabase::raw(world.dbPath(),
                                   QStringLiteral("SELECT %1 FROM STRAINS WHERE ID = %2").arg(column).arg(id).toUtf8());
    }
    // Returns the text the program holds for strain id, that is, the decoded value the grid and
    // dialogs show.
    QString text(int id, const QString &field)
    {
        ClientDataset &rows = *dmod().dataset(Kind::Strain);
        const int row = rows.findRow(rows.fieldIndex(QStringLiteral("ID")), id);
        return rows.text(row, rows.fieldIndex(field));
    }
};

// The two rows make every test that uses this run once per encoding.
void addEncodings()
{
    QTest::addColumn<bool>("utf8");
    QTest::newRow("windows-1252") << false;
    QTest::newRow("utf-8") << true;
}

} // namespace

class TestLegacyText : public QObject
{
    Q_OBJECT

private slots:
    void utf8Validity_data();
    void utf8Validity();
    void windows1252RoundTrip();
    void statementTargets_data();
    void statementTargets();

    void gridAndDialogShowText_data() { addEncodings(); }
    void gridAndDialogShowText();
    void editKeepsUntouchedBytes_data() { addEncodings(); }
    void editKeepsUntouchedBytes();
    void newRecordEncodedLikeTheDatabase_data() { addEncodings(); }
    void newRecordEncodedLikeTheDatabase();
    void characterOutsideEncodingRefused();
    void searchAndSort_data() { addEncodings(); }
    void searchAndSort();
    void configuredLegacyEncoding();
    void utf8DatabaseUntouched();
    void olderDiskStructureRefused();
    void conversionToUtf8_data() { addEncodings(); }
    void conversionToUtf8();
};

// Each invalid row covers a different way bytes can fail to be UTF-8; the valid rows cover
// sequences of one to four bytes.
void TestLegacyText::utf8Validity_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("Abc 123") << true;
    QTest::newRow("two-byte") << QByteArray("M\xC3\xBCller") << true;
    QTest::newRow("three-byte") << QByteArray("\xE2\x82\xAC") << true;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("windows-1252") << QByteArray("M\xFCller") << false;
    QTest::newRow("cut short") << QByteArray("\xC3") << false;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
}

void TestLegacyText::utf8Validity()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    // isUtf8 takes a pointer and length, so it works on raw column bytes without a QByteArray.
    QCOMPARE(LegacyText::isUtf8(bytes.constData(), bytes.size()), valid);
}

void TestLegacyText::windows1252RoundTrip()
{
    const LegacyCodec codec;
    QByteArray all;
    // Byte 0 is left out, so byte b sits at index b - 1 of the decoded text.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString text = codec.decode(all.constData(), all.size());
    // Every byte decodes to exactly one UTF-16 unit, so the sizes match.
    QCOMPARE(text.size(), all.size());
    // Byte 0x80 is at index 0x7F and must decode to U+20AC, not to itself; 0xFC at index 0xFB must
    // decode to itself.
    QCOMPARE(text.at(0x80 - 1), QChar(0x20AC));
    QCOMPARE(text.at(0xFC - 1), QChar(0xFC));
    std::optional<char32_t> refused;
    // Encoding the decoded text must give back all 255 bytes unchanged and refuse nothing.
    QCOMPARE(codec.encode(text, &refused), all);
    QVERIFY(!refused);
    // One character outside Windows-1252 empties the whole result instead of giving a partial
    // encoding, and refused reports the character, U+0394.
    QCOMPARE(codec.encode(QStringLiteral("aΔb"), &refused), QByteArray());
    QCOMPARE(uint(*refused), 0x394u);
    // read() accepts either form of the same word: valid UTF-8 bytes are read as UTF-8, and the
    // other bytes as Windows-1252.
    QCOMPARE(codec.read("M\xC3\xBCller", 7), QStringLiteral("Müller"));
    QCOMPARE(codec.read("M\xFCller", 6), QStringLiteral("Müller"));
}

void TestLegacyText::statementTargets_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // Each row names the statement's target table and one expected column per parameter, in
    // parameter order.
    auto row = [](const char *name, const char *sql, const char *table, const QStringList &columns) {
        QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(table) << columns;
    };
    // Lower-case column names come back in upper case, and a line break between assignments does
    // not matter.
    row("update", "UPDATE STRAINS SET name = :name,\n comment1 = :c1 WHERE ID = 5", "STRAINS",
        {QStringLiteral("NAME"), QStringLiteral("COMMENT1")});
    row("insert", "INSERT INTO OLIGO (id,name, color) VALUES (:id, :nm, 0)", "OLIGO",
        {QStringLiteral("ID"), QStringLiteral("NAME")});
    // A parameter inside an expression has no single target column, so its slot is an empty
    // string; :y still maps to C.
    row("insert with expression", "INSERT INTO T (a, b, c) VALUES (:x || 'a', 1, :y)", "T",
        {QString(), QStringLiteral("C")});
    // In a SELECT, the column a parameter is compared with counts as its target.
    row("select", "SELECT * FROM USERACCOUNT WHERE NAME = :name", "USERACCOUNT", {QStringLiteral("NAME")});
}

void TestLegacyText::statementTargets()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    const ParsedStatement p = ParsedStatement::parse(sql);
    QCOMPARE(p.table, table);
    QCOMPARE(p.columns, columns);
}

void TestLegacyText::gridAndDialogShowText()
{
    QFETCH(bool, utf8);
    LegacyWorld w(utf8);
    DataModule &dmod = w.open();
    // The lookup fields speciesname and locationname come from the SPECIES and LOCATIONS rows,
    // which hold legacy bytes too.
    QCOMPARE(w.text(1, QStringLiteral("NAME")), kName);
    QCOMPARE(w.text(1, QStringLiteral("COMMENT1")), kComment);
    QCOMPARE(w.text(1, QStringLiteral("speciesname")), kSpecies);
    QCOMPARE(w.text(1, QStringLiteral("locationname")), kLocation);
    QCOMPARE(w.text(4, QStringLiteral("NAME")), QStringLiteral("Äpfel"));

    // The grid's model shows what the dataset holds.
    const ClientDataset &rows = *dmod.dataset(Kind::Strain);
    const int row = rows.findRow(rows.fieldIndex(QStringLiteral("ID")), 1);
    DatasetModel *model = dmod.source(Kind::Strain);
    QCOMPARE(model->data(model->index(row, rows.fieldIndex(QStringLiteral("NAME")))).toString(), kName);

    w.select(Kind::Strain, 1);
    QString name, comment, species, location;
    // The script reads what the dialog's widgets show and then cancels, so nothing is saved.
    w.context.scripts << [&](RecordDialog &d) {
        name = d.edit(QStringLiteral("STRAINNAMEEDIT"))->text();
        comment = d.edit(QStringLiteral("COMMENT1"))->text();
        species = d.combo(QStringLiteral("SPECIESIDCB"))->currentText();
        location = d.combo(QStringLiteral("LocationCB"))->currentText();
        clickCancel(d);
    };
    w.workflow->editCurrent(Kind::Strain);
    QCOMPARE(name, kName);
    QCOMPARE(comment, kComment);
    QCOMPARE(species, kSpecies);
    QCOMPARE(location, kLocation);
    // No message may appear while the legacy text is decoded.
    QCOMPARE(w.world.prompter.shown.size(), 0);
}

void TestLegacyText::editKeepsUntouchedBytes()
{
    QFETCH(bool, utf8);
    LegacyWorld w(utf8);
    w.open();
    // The original bytes are kept so that after the save the test can see they were not rewritten.
    const QByteArray name = w.raw(QStringLiteral("NAME"), 1), comment = w.raw(QStringLiteral("COMMENT1"), 1);
    QCOMPARE(name, bytesOf(kName, utf8));
    w.select(Kind::Strain, 1);
    // Only COMMENT2 changes, and it is ASCII, so its bytes are the same in both encodings.
    w.context.scripts << saveWith({{QStringLiteral("COMMENT2"), QStringLiteral("new")}});
    w.workflow->editCurrent(Kind::Strain);
    QCOMPARE(w.world.prompter.shown.size(), 0);
    QCOMPARE(w.raw(QStringLiteral("COMMENT2"), 1), QByteArray("new"));
    // Saving one field must leave the untouched text columns byte for byte as they were.
    QCOMPARE(w.raw(QStringLiteral("NAME"), 1), name);
    QCOMPARE(w.raw(QStringLiteral("COMMENT1"), 1), comment);
    QCOMPARE(w.text(1, QStringLiteral("NAME")), kName);

    // A changed value goes in the database's encoding.
    w.select(Kind::Strain, 1);
    w.context.scripts << saveWith({{QStringLiteral("COMMENT1"), QStringLiteral("Größe 7 µm")}});
    w.workflow->editCurrent(Kind::Strain);
    // The edited value is written in the database's own encoding: UTF-8 bytes in one case, single
    // Windows-1252 bytes in the other.
    QCOMPARE(w.raw(QStringLiteral("COMMENT1"), 1), bytesOf(QStringLiteral("Größe 7 µm"), utf8));
    QCOMPARE(w.raw(QStringLiteral("NAME"), 1), name);
}

void TestLegacyText::newRecordEncodedLikeTheDatabase()
{
    QFETCH(bool, utf8);
    LegacyWorld w(utf8);
    w.open();
    w.context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("µ°ü")}});
    w.workflow->create(Kind::Strain);
    QCOMPARE(w.world.prompter.shown.size(), 0);
    // The test expects ID 5, after the four strains the constructor inserts; the three characters
    // take six bytes in UTF-8 and three in Windows-1252.
    QCOMPARE(w.raw(QStringLiteral("NAME"), 5),
             utf8 ? QByteArray("\xC2\xB5\xC2\xB0\xC3\xBC") : QByteArray("\xB5\xB0\xFC"));
    QCOMPARE(w.text(5, QStringLiteral("NAME")), QStringLiteral("µ°ü"));
}

void TestLegacyText::characterOutsideEncodingRefused()
{
    // Only the Windows-1252 database can refuse a character; UTF-8 holds them all.
    LegacyWorld w(false);
    w.open();
    const int before = w.dmod().dataset(Kind::Strain)->recordCount();
    QString kept, comment;
    // The first script saves text with a character Windows-1252 cannot hold; after the refusal the
    // dialog opens again, and the second script reads it and cancels.
    w.context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("Δ-Müller")},
                                   {QStringLiteral("COMMENT1"), QStringLiteral("µl")}});
    w.context.scripts << [&](RecordDialog &d) {
        kept = d.edit(QStringLiteral("STRAINNAMEEDIT"))->text();
        comment = d.edit(QStringLiteral("COMMENT1"))->text();
        clickCancel(d);
    };
    w.workflow->create(Kind::Strain);
    // The two dialogs show that the refusal reopened the dialog rather than closing it.
    QCOMPARE(w.context.shownDialogs.size(), 2);
    // What the user typed is kept, including the field whose value could be encoded.
    QCOMPARE(kept, QStringLiteral("Δ-Müller"));
    QCOMPARE(comment, QStringLiteral("µl"));
    QCOMPARE(w.world.prompter.shown.size(), 1);
    const QString message = w.world.prompter.shown.first().text;
    // The message must name the column, the refused character and the encoding.
    QVERIFY2(message.contains(QStringLiteral("\"NAME\"")) && message.contains(QStringLiteral("\"Δ\"")) &&
                 message.contains(QStringLiteral("Windows-1252")),
             qPrintable(message));
    // The count is cast to text so that raw() returns bytes comparable with the number; an equal
    // count proves nothing was inserted.
    QCOMPARE(LegacyDatabase::raw(w.world.dbPath(), "SELECT CAST(COUNT(*) AS VARCHAR(10)) FROM STRAINS"),
             QByteArray::number(before));

    // An edit is refused the same way and the stored name stays.
    w.select(Kind::Strain, 1);
    w.context.shownDialogs.clear();
    w.context.scripts << saveWith({{QStringLiteral("STRAINNAMEEDIT"), QStringLiteral("Müller Δ")}});
    w.workflow->editCurrent(Kind::Strain);
    QCOMPARE(w.context.shownDialogs.size(), 2);
    // The refused edit leaves the stored name byte for byte as it was.
    QCOMPARE(w.raw(QStringLiteral("NAME"), 1), bytesOf(kName, false));
}

void TestLegacyText::searchAndSort()
{
    QFETCH(bool, utf8);
    LegacyWorld w(utf8);
    DataModule &dmod = w.open();
    ClientDataset &rows = *dmod.dataset(Kind::Strain);
    // Each term finds only strain 1; "MÜLLER" checks that the search ignores case, and "µl" checks
    // a non-ASCII match in the name.
    for (const QString &text : {QStringLiteral("Müller"), QStringLiteral("µl"), QStringLiteral("MÜLLER")}) {
        SearchStatements::runMain(dmod, Kind::Strain, SearchStatements::searchAllColumns(0, 0, text));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.text(0, rows.fieldIndex(QStringLiteral("NAME"))), kName);
    }
    // The column is chosen by its display name, and the lower-case "größe" must still match the
    // stored comment.
    SearchStatements::runMain(
        dmod, Kind::Strain,
        SearchStatements::searchOneColumn(0, 0, QStringLiteral("Comment 1"), QStringLiteral("größe")));
    QCOMPARE(rows.recordCount(), 1);
    // A character the database cannot hold finds nothing, and is no error.
    SearchStatements::runMain(dmod, Kind::Strain, SearchStatements::searchAllColumns(0, 0, QStringLiteral("Δ")));
    QCOMPARE(rows.recordCount(), 0);

    // The sort is expected to show all four strains again, even after the empty search.
    SearchState state;
    SearchStatements::titleClickSort(dmod, Kind::Strain, QStringLiteral("NAME"), state);
    QStringList names;
    for (int r = 0; r < rows.recordCount(); ++r)
        names << rows.text(r, rows.fieldIndex(QStringLiteral("NAME")));
    // "Äpfel" comes after "Zeta" in both encodings, so the order follows the stored bytes rather
    // than a language's alphabet.
    QCOMPARE(names, (QStringList{QStringLiteral("Abc"), kName, QStringLiteral("Zeta"), QStringLiteral("Äpfel")}));
}

void TestLegacyText::configuredLegacyEncoding()
{
    // The test needs Qt to convert Windows-1250, and it skips on systems that cannot.
    if (!QStringDecoder("windows-1250").isValid())
        QSKIP("this system cannot convert Windows-1250");
    // 0xB9 is "ą" in Windows-1250 and "¹" in Windows-1252.
    LegacyWorld w(false,
                  {"INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR) VALUES (9, 'Wr\xB9 p\xB9k', 1, 9, 0)"});
    // The setting is written before open(), so the data opens with Windows-1250 as the legacy
    // encoding instead of Windows-1252.
    writeStringSetting(QStringLiteral("Database"), QStringLiteral("LegacyEncoding"), QStringLiteral("Windows-1250"));
    DataModule &dmod = w.open();
    QCOMPARE(w.text(9, QStringLiteral("NAME")), QStringLiteral("Wrą pąk"));
    w.select(Kind::Strain, 9);
    w.context.scripts << saveWith({{QStringLiteral("COMMENT1"), QStringLiteral("ćma")}});
    w.workflow->editCurrent(Kind::Strain);
    QCOMPARE(w.world.prompter.shown.size(), 0);
    // The untouched name keeps its Windows-1250 bytes, and the new comment is written in that
    // encoding too.
    QCOMPARE(w.raw(QStringLiteral("NAME"), 9), QByteArray("Wr\xB9 p\xB9k"));
    QCOMPARE(w.raw(QStringLiteral("COMMENT1"), 9), QByteArray("\xE6ma"));
    ClientDataset &rows = *dmod.dataset(Kind::Strain);
    // An upper-case search term with a Windows-1250 letter must still find strain 9.
    SearchStatements::runMain(dmod, Kind::Strain, SearchStatements::searchAllColumns(0, 0, QStringLiteral("PĄK")));
    QCOMPARE(rows.recordCount(), 1);
}

void TestLegacyText::utf8DatabaseUntouched()
{
    // A TestWorld built without an argument gives a database whose text columns already have a
    // character set.
    TestWorld world;
    world.openData();
    FbStatement st(Connection::database());
    QVERIFY(st.textColumns());
    QVERIFY(!st.textColumns()->hasLegacy());
    const QString sql = QStringLiteral("SELECT * FROM STRAINS WHERE (UPPER(NAME) LIKE '%MÜLLER%'");
    // With no legacy columns, adapt() must return the statement unchanged.
    QCOMPARE(st.textColumns()->adapt(sql), sql);
}

void TestLegacyText::olderDiskStructureRefused()
{
    TestWorld world;
    // The header page names structure 11.2, the one Firebird 2.5 writes.
    QFile file(world.dbPath());
    // The header is changed in place so that the file claims the older structure.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[18] = char(0x0B);
    bytes[19] = char(0x80);
    bytes[64] = char(2);
    bytes[65] = char(0);
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    DataModule dmod;
    // openAtStart must refuse the file and report it in one message.
    QVERIFY(!dmod.openAtStart(world.prompter));
    QCOMPARE(world.prompter.shown.size(), 1);
    const QString message = world.prompter.shown.first().text;
    // The message must name the file, the older engine, the gbak backup and restore steps, and
    // that nothing was changed.
    for (const QString &part : {world.dbPath(), QStringLiteral("Firebird 2.5"), QStringLiteral("gbak -b"),
                                QStringLiteral("gbak -c"), QStringLiteral("Nothing in the file has been changed")})
        QVERIFY2(message.contains(part), qPrintable(message));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must still hold exactly the patched bytes, so the refusal wrote nothing.
    QCOMPARE(file.readAll(), bytes);
}

void TestLegacyText::conversionToUtf8()
{
    QFETCH(bool, utf8);
    LegacyWorld w(utf8);
    DataModule &dmod = w.open();
    const QString target = w.world.folder() + QStringLiteral("utf8.fdb");
    // A file kept with a strain goes into the copy, streamed.
    const QString file = w.world.folder() + QStringLiteral("Gel \u00c4.png");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // About 3000 lines give the attachment a size worth streaming rather than a few bytes.
        for (int i = 0; i < 3000; ++i)
            f.write(QByteArray::number(i * 31) + '\n');
    }
    AttachmentStore(dmod).add(Kind::Strain, 1, file);
    // The hash is taken before the conversion so that the copy's content can be checked against
    // it.
    const QString hash = w.world.scalar(QStringLiteral("SELECT HASH(CONTENT) FROM ATTACHMENTS")).toString();
    // The queued answers give the target file and confirm the one question the conversion asks.
    w.world.prompter.fileAnswers << target;
    w.world.prompter.answers << true;
    dmod.convertToUtf8(w.world.prompter);
    QCOMPARE(w.world.prompter.errors(), QStringList());
    QCOMPARE(w.world.prompter.questions().size(), 1);
    QVERIFY2(w.world.prompter.questions().first().contains(QStringLiteral("rows, every row checked")),
             qPrintable(w.world.prompter.questions().first()));
    QCOMPARE(w.world.prompter.last(), QStringLiteral("Please restart Brevanta to load new database."));
    // After the conversion the settings point at the new file, which the program loads on restart.
    QCOMPARE(readStringSetting(QStringLiteral("Database"), QStringLiteral("Path")), target);
    QCOMPARE(w.raw(QStringLiteral("NAME"), 1), bytesOf(kName, utf8)); // the source is only read

    // The new file: every text column UTF8, every value as the program showed it.
    {
        // A separate named connection reads the new file beside the open source database.
        QSqlDatabase db = Connection::openExtra(QStringLiteral("check"), target);
        // Joins each row's columns with "|"; NULL values become empty strings, as in "2|Zeta||".
        auto all = [&db](const QString &sql) {
            FbStatement st(db);
            st.prepare(sql);
            st.execute();
            QStringList out;
            while (st.fetch()) {
                QStringList row;
                for (int i = 0; i < st.columnCount(); ++i)
                    row << st.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
            return out;
        };
        // The count of user-table columns that match the type filter but have a different
        // character set must be zero.
        QCOMPARE(
            all(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                               "RF.RDB$FIELD_SOURCE WHERE F.RDB$FIELD_TYPE = 37 AND F.RDB$CHARACTER_SET_ID <> 4 "
                               "AND RF.RDB$RELATION_NAME NOT STARTING WITH 'RDB$' AND RF.RDB$RELATION_NAME NOT "
                               "STARTING WITH 'MON$' AND RF.RDB$RELATION_NAME NOT STARTING WITH 'SEC$'")),
            QStringList{QStringLiteral("0")});
        QCOMPARE(all(QStringLiteral("SELECT ID, NAME, COMMENT1, COMMENT2 FROM STRAINS ORDER BY ID")),
                 (QStringList{QStringLiteral("1|") + kName + QLatin1Char('|') + kComment + QStringLiteral("|old"),
                              QStringLiteral("2|Zeta||"), QStringLiteral("3|Abc||"), QStringLiteral("4|Äpfel||")}));
        QCOMPARE(all(QStringLiteral("SELECT NAME FROM SPECIES")), QStringList{kSpecies});
        QCOMPARE(all(QStringLiteral("SELECT TEXT FROM LOCATIONS")), QStringList{kLocation});
        QCOMPARE(all(QStringLiteral("SELECT NAME, RIGHTS FROM USERACCOUNT")), QStringList{QStringLiteral("admin|0")});
        QCOMPARE(all(QStringLiteral("SELECT ID, TABLENAME, RECORDID, FILENAME, FILESIZE, HASH(CONTENT) FROM "
                                    "ATTACHMENTS")),
                 QStringList{QStringLiteral("1|STRAINS|1|Gel \u00c4.png|%1|%2").arg(QFileInfo(file).size()).arg(hash)});
        // The sequence has to continue after the copied attachment, so the next ID is 2.
        QCOMPARE(all(QStringLiteral("SELECT NEXT VALUE FOR ATTACHMENT_IDS FROM RDB$DATABASE")),
                 QStringList{QStringLiteral("2")});
        // Closing the handle and leaving the block before removeDatabase means no QSqlDatabase
        // still uses the "check" connection when it is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));

    // A target that exists is never replaced; a UTF8 database has nothing to convert.
    w.world.prompter.clear();
    w.world.prompter.fileAnswers << target;
    // Converting again to the now existing target must throw AppError rather than overwrite it.
    QVERIFY_THROWS_EXCEPTION(AppError, dmod.convertToUtf8(w.world.prompter));
    TestWorld other;
    other.openData();
    // A database that is already UTF8 gives a single message and no conversion.
    other.dmod()->convertToUtf8(other.prompter);
    QCOMPARE(other.prompter.messages().size(), 1);
    QVERIFY(other.prompter.messages().first().contains(QStringLiteral("nothing to convert")));
}

QTEST_MAIN(TestLegacyText)
#include "tst_legacytext.moc"
