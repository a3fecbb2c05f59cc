#pragma once

// Shared by the record tests: a context that answers as the main window would
// and shows each record dialog non-modally to a script, and a world with the
// data module, the context and the workflow.

#include "components/keyedcombobox.h"
#include "data/clientdataset.h"
#include "data/statementquery.h"
#include "records/recorddialog.h"
#include "records/recordworkflow.h"
#include "testworld.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

namespace brevanta
{

// A dialog's class name without the namespace ("TNewStrainForm").
inline QString className(const QObject &o)
{
    return QString::fromLatin1(o.metaObject()->className()).remove(QStringLiteral("brevanta::"));
}

class ScriptedContext : public RecordContext
{
public:
    using Script = std::function<void(RecordDialog &)>;

    int rights = 0;
    int species = 0;
    std::optional<QList<int>> selection; // nullopt: the current row
    QList<Script> scripts;               // one per showing of a dialog; none left: "Cancel"
    QStringList shownDialogs;            // class names, one per showing
    int leftOpen = 0;                    // showings a script ended with the dialog still open

    int rightsLevel() const override { return rights; }
    int speciesFilterKey() const override { return species; }
    QList<int> selectedIds(Kind kind, const ClientDataset &rows) const override
    {
        return selection ? *selection : RecordContext::selectedIds(kind, rows);
    }
    int showModal(RecordDialog &dialog) override
    {
        shownDialogs << className(dialog);
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (!scripts.isEmpty())
            scripts.takeFirst()(dialog);
        else
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        if (dialog.isVisible()) {
            ++leftOpen;
            dialog.hide();
            return QDialog::Rejected;
        }
        return dialog.result();
    }
};

inline void typeInto(RecordDialog &d, const QString &name, const QString &text)
{
    QLineEdit *e = d.edit(name);
    QVERIFY2(e, qPrintable(name));
    e->setText(text);
}

inline void clickSave(RecordDialog &d)
{
    QTest::mouseClick(d.saveButton(), Qt::LeftButton);
}

inline void clickCancel(RecordDialog &d)
{
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
}

// A script that types the given boxes and presses "Save".
inline ScriptedContext::Script saveWith(const QList<QPair<QString, QString>> &entries)
{
    return [entries](RecordDialog &d) {
        for (const auto &[name, text] : entries)
            typeInto(d, name, text);
        clickSave(d);
    };
}

struct RecordWorld {
    TestWorld world;
    DataModule &dmod;
    ScriptedContext context;
    RecordWorkflow workflow;

    RecordWorld() : dmod(world.openData()), workflow(dmod, context) {}

    // Runs statements, then loads every dataset anew.
    void seed(const QStringList &statements)
    {
        for (const QString &sql : statements)
            world.exec(sql);
        dmod.loadData();
    }
    ClientDataset &rows(Kind kind) { return *dmod.dataset(kind); }
    int count(const QString &table) const
    {
        return world.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    QVariant value(const QString &table, int id, const QString &column) const
    {
        return world.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3").arg(column, table).arg(id));
    }
    QString statement(Kind kind) const { return dmod.utilQuery(kind)->text(); }
    // Makes the row with the given ID current.
    void select(Kind kind, int id) { QVERIFY(rows(kind).locate(QStringLiteral("ID"), id)); }
    int currentId(Kind kind) { return rows(kind).fieldValue(QStringLiteral("ID")).toInt(); }
};

} // namespace brevanta
