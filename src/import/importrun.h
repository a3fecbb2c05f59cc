#pragma once

#include "core/errors.h"
#include "import/importpreview.h"

#include <QList>

#include <functional>

namespace brevanta
{

class StatementQuery;

// An import that stored nothing: the fault names the row, the column and the value.
class ImportError : public AppError
{
public:
    explicit ImportError(const ImportFault &fault) : AppError(fault.message()), m_fault(fault) {}
    const ImportFault &fault() const { return m_fault; }

private:
    ImportFault m_fault;
};

// The values every row of one run shares.
struct ImportValues {
    int speciesKey = 0;
    int locationKey = 0;
    QString stamp; // TIMEADDED of the kinds that write it
};

// Stores the preview's data rows, all or nothing. Empty number cells get
// "-1" first (written into the preview, which shows it); every value is
// checked before anything is written; then one transaction, one prepared INSERT reused for every row, and
// the next free ID taken once inside the transaction and counted up. Any
// failure rolls back and throws ImportError naming the row (and the column
// and value where the program can tell them). progress(done) is called a few
// times a second and once at the end. Returns the IDs stored, in row order.
// The caller reloads the kind afterwards.
QList<int> runImport(const ImportKind &kind, PreviewTable &preview, const ImportValues &values,
                     const std::function<void(int done)> &progress = {});

// The numbers of the preview's rows that records of the kind already have,
// each once, in row order (compared as integers; a cell that is no number is
// left to the import's check). Reads the kind's numbers through query.
// Throws DbError.
QStringList existingNumbers(const ImportKind &kind, const PreviewTable &preview, StatementQuery &query);

// Deletes exactly the rows of these IDs in one transaction; returns how many
// were still there. Throws DbError and stores nothing on a failure.
int undoImport(const ImportKind &kind, const QList<int> &ids);

} // namespace brevanta
