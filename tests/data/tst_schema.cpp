#include "data/clientdataset.h"
#include "data/connection.h"
#include "testworld.h"

#include <QSqlQuery>
#include <QTest>

using namespace brevanta;

// The schema as the engine reports it: every table with its columns, types and widths.
class TestSchema : public QObject
{
    Q_OBJECT

    // "NAME:type" where type is INTEGER or VARCHAR(n), in column order.
    static QStringList columnsOf(const QString &table)
    {
        QSqlQuery q(Connection::database());
        q.exec(QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH "
                              "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                              "WHERE rf.RDB$RELATION_NAME = '%1' ORDER BY rf.RDB$FIELD_POSITION")
                   .arg(table));
        QStringList out;
        while (q.next()) {
            const int type = q.value(1).toInt();
            out << q.value(0).toString() + QLatin1Char(':') +
                       (type == 8    ? QStringLiteral("INTEGER")
                        : type == 37 ? QStringLiteral("VARCHAR(%1)").arg(q.value(2).toInt())
                                     : QStringLiteral("type %1").arg(type));
        }
        return out;
    }

private slots:
    void tables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("STRAINS") << "STRAINS"
                                 << "ID:INTEGER NAME:VARCHAR(100) SPECIESID:INTEGER STRAINNO:INTEGER "
                                    "SELMARKER:VARCHAR(255) OTHERMARKER:VARCHAR(255) GENOTYPE:VARCHAR(255) "
                                    "PHENOTYPE:VARCHAR(255) ORGIN:VARCHAR(255) PROJECT:VARCHAR(255) "
                                    "KEYWORD:VARCHAR(255) REFERENCE:VARCHAR(255) COMMENT1:VARCHAR(255) "
                                    "COMMENT2:VARCHAR(255) LOCATION:INTEGER ALLPLASMIDS:VARCHAR(255) "
                                    "STRAINPOSITION:VARCHAR(50) ALLSELMAR:VARCHAR(255) SPECIESMARKER:VARCHAR(255) "
                                    "COLOR:INTEGER TIMEADDED:VARCHAR(25) CUSTOMSTRAIN:INTEGER";
        QTest::newRow("PLASMID") << "PLASMID"
                                 << "ID:INTEGER NAME:VARCHAR(100) PLASMIDNO:INTEGER POLYLINKER:VARCHAR(255) "
                                    "LENGHTBP:VARCHAR(255) REFERENCE:VARCHAR(255) SELMARKER:VARCHAR(255) "
                                    "OTHERMARKER:VARCHAR(255) ORGIN:VARCHAR(255) KEYWORD:VARCHAR(255) "
                                    "COMMENT1:VARCHAR(255) COMMENT2:VARCHAR(255) LOCATION:INTEGER "
                                    "PLASMIDNUMBER:INTEGER COLOR:INTEGER TIMEADDED:VARCHAR(25) CUSTOMPLASMID:INTEGER";
        QTest::newRow("OLIGO") << "OLIGO"
                               << "ID:INTEGER NAME:VARCHAR(100) OLIGONO:INTEGER SEQUENCE:VARCHAR(255) "
                                  "RE:VARCHAR(255) LENGTHBP:VARCHAR(100) REFERENCE:VARCHAR(255) PROJECT:VARCHAR(255) "
                                  "KEYWORD:VARCHAR(255) COMMENT1:VARCHAR(255) COMMENT2:VARCHAR(255) LOCATION:INTEGER "
                                  "COLOR:INTEGER TIMEADDED:VARCHAR(25) CUSTOMOLIGO:INTEGER";
        QTest::newRow("ANTIBODY") << "ANTIBODY"
                                  << "ID:INTEGER ABNUMBER:INTEGER ABNAME:VARCHAR(255) CLONENUMBER:VARCHAR(255) "
                                     "SPECIFICITY:VARCHAR(255) ABSIZE:VARCHAR(255) ISOTYPE:VARCHAR(255) "
                                     "EXCITE:VARCHAR(255) EMIT:VARCHAR(255) CONCENTRATION:VARCHAR(255) "
                                     "REFERENCE:VARCHAR(255) PROJECT:VARCHAR(255) KEYWORD:VARCHAR(255) "
                                     "COMMENT1:VARCHAR(255) COMMENT2:VARCHAR(255) LOCATIONID:INTEGER COLOR:INTEGER "
                                     "TIMEADDED:VARCHAR(25) CUSTOMANTIBODY:INTEGER";
        QTest::newRow("INVENTORY") << "INVENTORY"
                                   << "ID:INTEGER INVENTORYNO:INTEGER NAME:VARCHAR(255) INVPOSITION:VARCHAR(255) "
                                      "REF:VARCHAR(255) COMPANY:VARCHAR(255) OWNER:VARCHAR(255) DOP:VARCHAR(255) "
                                      "COST:VARCHAR(255) KEYWORD:VARCHAR(255) COMMENT1:VARCHAR(255) "
                                      "COMMENT2:VARCHAR(255) LOCATIONID:INTEGER COLOR:INTEGER TIMEADDED:VARCHAR(255) "
                                      "CUSTOMID:INTEGER";
        QTest::newRow("SPECIES") << "SPECIES"
                                 << "ID:INTEGER NAME:VARCHAR(255) REFERENCE:VARCHAR(255) COMMENT1:VARCHAR(255) "
                                    "COMMENT2:VARCHAR(255) COLOR:INTEGER";
        QTest::newRow("LOCATIONS") << "LOCATIONS"
                                   << "ID:INTEGER TEXT:VARCHAR(255) COMMENT1:VARCHAR(255) COMMENT2:VARCHAR(255) "
                                      "COLOR:INTEGER";
        QTest::newRow("SELECTION") << "SELECTION"
                                   << "ID:INTEGER TEXT:VARCHAR(255) ABR:VARCHAR(255) CONC:VARCHAR(255) "
                                      "COMMENT1:VARCHAR(255) COMMENT2:VARCHAR(255) COLOR:INTEGER";
        QTest::newRow("USERACCOUNT") << "USERACCOUNT"
                                     << "ID:INTEGER NAME:VARCHAR(100) RIGHTS:INTEGER PWD:VARCHAR(128)";
    }
    void tables()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestWorld w;
        w.openData();
        QCOMPARE(columnsOf(table).join(QLatin1Char(' ')), columns);
        // ID is the primary key.
        QCOMPARE(w.scalar(QStringLiteral("SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c "
                                         "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                                         "WHERE c.RDB$RELATION_NAME = '%1' AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'")
                              .arg(table))
                     .toString(),
                 QStringLiteral("ID"));
    }

    void newDatabaseHoldsOnlyTheAdministrator()
    {
        TestWorld w;
        w.openData();
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM USERACCOUNT")).toInt(), 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT NAME || '/' || RIGHTS || '/' || COALESCE(PWD, '<null>') FROM "
                                         "USERACCOUNT"))
                     .toString(),
                 QStringLiteral("admin/0/"));
        for (const char *t :
             {"STRAINS", "PLASMID", "OLIGO", "ANTIBODY", "INVENTORY", "SPECIES", "LOCATIONS", "SELECTION"})
            QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt(), 0);
    }

    void textIsStoredAsTyped()
    {
        TestWorld w;
        DataModule &d = w.openData();
        const QString name = QString::fromUtf8("Saccharomyces cerevisiae Δura3 5 µg/ml — 酵母");
        w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, '%1')").arg(name));
        d.reload(Kind::Species);
        QCOMPARE(d.dataset(Kind::Species)->fieldValue(QStringLiteral("NAME")).toString(), name);
    }

    void demoDatabaseHasALab()
    {
        TestWorld w(true, true);
        w.openData();
        for (const char *t : {"STRAINS", "PLASMID", "OLIGO", "ANTIBODY", "INVENTORY"})
            QVERIFY(w.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt() >= 20);
        QVERIFY(w.scalar(QStringLiteral("SELECT COUNT(*) FROM STRAINS WHERE LOCATION NOT IN (SELECT ID FROM "
                                        "LOCATIONS)"))
                    .toInt() > 0);
        QVERIFY(w.scalar(QStringLiteral("SELECT COUNT(*) FROM ANTIBODY WHERE COLOR IS NULL")).toInt() > 0);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
