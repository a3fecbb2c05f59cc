// Opening the lists at start: every row at once, or the first rows now and
// the rest a slice at a time between the user's events.

#include "data/datamodule.h"

#include "core/errors.h"
#include "data/clientdataset.h"

#include <QTimer>

#include <algorithm>

namespace brevanta
{

namespace
{

// A slice of rows between two looks at the user's events.
constexpr int kSliceMs = 12;

const Kind kLoadOrder[] = {Kind::User,    Kind::Strain,   Kind::Oligo,      Kind::Antibody, Kind::Plasmid,
                           Kind::Species, Kind::Location, Kind::Antibiotic, Kind::Inventory};
const Kind kCustomOrder[] = {Kind::Strain, Kind::Oligo, Kind::Plasmid, Kind::Antibody, Kind::Inventory};

} // namespace

void DataModule::loadData()
{
    m_feed->stop();
    for (Kind k : kLoadOrder)
        dataset(k)->refresh();
    for (Kind k : kCustomOrder)
        customDataset(k)->refresh();
    dataset(Kind::User)->refresh();
    for (int k = 0; k < kKindCount; ++k)
        dataset(static_cast<Kind>(k))->first();
    for (int k = 0; k < kMainKindCount; ++k)
        customDataset(static_cast<Kind>(k))->first();
    startListening();
}

void DataModule::loadFirstRows(int firstRows)
{
    m_feed->stop();
    // Lookups need the reference lists whole; they are short.
    for (Kind k : kLoadOrder) {
        if (isMainKind(k))
            dataset(k)->beginRead(firstRows);
        else
            dataset(k)->refresh();
    }
    // A custom list's first rows may lie anywhere in its table: none now.
    for (Kind k : kCustomOrder)
        customDataset(k)->beginRead(0);
    for (int k = 0; k < kKindCount; ++k)
        dataset(static_cast<Kind>(k))->first();
    for (int k = 0; k < kMainKindCount; ++k)
        customDataset(static_cast<Kind>(k))->first();
    m_feed->start();
    startListening();
}

std::vector<ClientDataset *> DataModule::readOrder() const
{
    std::vector<ClientDataset *> order{dataset(m_readFirst)};
    for (Kind k : kLoadOrder)
        if (k != m_readFirst)
            order.push_back(dataset(k));
    if (isMainKind(m_readFirst))
        order.push_back(customDataset(m_readFirst));
    for (Kind k : kCustomOrder)
        if (k != m_readFirst)
            order.push_back(customDataset(k));
    return order;
}

void DataModule::readSlice()
{
    const std::vector<ClientDataset *> order = readOrder();
    const auto next = std::find_if(order.begin(), order.end(), [](ClientDataset *d) { return d->isReading(); });
    if (next != order.end()) {
        try {
            (*next)->readMoreRows(kSliceMs);
        } catch (const AppError &e) {
            m_feed->stop();
            stopReading();
            emit readFailed(e);
            return;
        }
    }
    // The end is told with the last rows.
    if (std::none_of(order.begin(), order.end(), [](ClientDataset *d) { return d->isReading(); }))
        readingDone();
}

void DataModule::readingDone()
{
    if (!m_feed->isActive())
        return;
    m_feed->stop();
    emit allRowsRead();
}

bool DataModule::holdsAllRows() const
{
    for (ClientDataset *d : readOrder())
        if (d->isActive() && !d->holdsAllRows())
            return false;
    return true;
}

void DataModule::readAllRows()
{
    const std::vector<ClientDataset *> order = readOrder();
    if (std::any_of(order.begin(), order.end(), [](ClientDataset *d) { return d->isReading(); })) {
        const std::shared_ptr<void> notice = ClientDataset::showWaitNotice();
        for (ClientDataset *d : order)
            d->readAllRows();
    }
    readingDone();
}

void DataModule::stopReading()
{
    m_feed->stop();
    for (ClientDataset *d : readOrder())
        d->stopReading();
}

} // namespace brevanta
