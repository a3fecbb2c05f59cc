#pragma once

// The client library's handles behind a Transaction, for the classes of this
// folder that call the library directly (statements, BLOB streams).

#include "data/changejournal.h"
#include "data/transaction.h"

#include <QSqlDatabase>
#include <ibase.h>

#include <vector>

namespace brevanta
{

struct Transaction::Impl {
    QSqlDatabase connection;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    struct Written {
        ChangeJournal::Write write;
        int rows;
    };
    std::vector<Written> written;
};

} // namespace brevanta
