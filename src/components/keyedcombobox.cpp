#include "components/keyedcombobox.h"

#include <algorithm>

namespace brevanta
{

// ---------------------------------------------------------------- KeyList

KeyList::~KeyList()
{
    Clear();
}

void KeyList::Error() const
{
    throw EListError(QStringLiteral("Invalid index"));
}

void KeyList::Grow()
{
    const int c = Capacity();
    const int delta = c > 8 ? 16 : (c > 4 ? 8 : 4);
    SetCapacity(c + delta);
}

int KeyList::Add(qint32 item)
{
    if (m_count == Capacity())
        Grow();
    const int index = m_count;
    m_list[static_cast<size_t>(index)] = item;
    ++m_count;
    return index;
}

void KeyList::Insert(int index, qint32 item)
{
    if (index < 0 || index > m_count)
        Error();
    if (m_count == Capacity())
        Grow();
    for (int i = m_count; i > index; --i)
        m_list[static_cast<size_t>(i)] = m_list[static_cast<size_t>(i - 1)];
    m_list[static_cast<size_t>(index)] = item;
    ++m_count;
}

void KeyList::Delete(int index)
{
    if (index < 0 || index >= m_count)
        Error();
    for (int i = index; i < m_count - 1; ++i)
        m_list[static_cast<size_t>(i)] = m_list[static_cast<size_t>(i + 1)];
    --m_count;
}

qint32 KeyList::Get(int index) const
{
    if (index < 0 || index >= m_count)
        Error();
    return m_list[static_cast<size_t>(index)];
}

void KeyList::Put(int index, qint32 item)
{
    if (index < 0 || index >= m_count)
        Error();
    m_list[static_cast<size_t>(index)] = item;
}

int KeyList::IndexOf(qint32 item) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_list[static_cast<size_t>(i)] == item)
            return i;
    return -1;
}

qint32 KeyList::Last() const
{
    return Get(m_count - 1);
}

void KeyList::Clear()
{
    SetCount(0);
    SetCapacity(0);
}

void KeyList::SetCount(int newCount)
{
    if (newCount < 0 || newCount > MaxListSize)
        Error();
    if (newCount > Capacity())
        SetCapacity(newCount);
    for (int i = m_count; i < newCount; ++i)
        m_list[static_cast<size_t>(i)] = 0;
    m_count = newCount;
}

void KeyList::SetCapacity(int newCapacity)
{
    if (newCapacity < m_count || newCapacity > MaxListSize)
        Error();
    if (newCapacity == Capacity())
        return;
    std::vector<qint32> list(static_cast<size_t>(newCapacity));
    std::copy(m_list.begin(), m_list.begin() + m_count, list.begin());
    m_list.swap(list);
}

// ----------------------------------------------------------------- KeyedItems

KeyedItems::KeyedItems(QObject *owner) : QObject(owner) {}

void KeyedItems::setLists(KeyList *keys, QComboBox *items)
{
    m_keys = keys;
    m_items = items;
}

void KeyedItems::Add(qint32 idKey, const QString &sText)
{
    // Adding an item selects nothing: a combo that showed no item still shows none.
    const int selected = m_items->currentIndex();
    const bool sorted = m_items->property("Sorted").toBool();
    if (sorted) {
        int index = 0;
        while (index < m_items->count() && QString::compare(m_items->itemText(index), sText, Qt::CaseInsensitive) <= 0)
            ++index;
        m_items->insertItem(index, sText);
        m_keys->Insert(index, idKey);
    } else {
        m_items->addItem(sText);
        m_keys->Add(idKey);
    }
    if (selected < 0)
        m_items->setCurrentIndex(-1);
}

void KeyedItems::Clear()
{
    m_items->QComboBox::clear();
    m_keys->Clear();
}

void KeyedItems::Delete(qint32 idKey)
{
    const int index = m_keys->IndexOf(idKey);
    if (index < 0)
        return;
    m_items->removeItem(index);
    m_keys->Delete(index);
}

QStringList KeyedItems::Items() const
{
    QStringList texts;
    for (int i = 0; i < m_items->count(); ++i)
        texts << m_items->itemText(i);
    return texts;
}

// -------------------------------------------------------------- KeyedComboBox

KeyedComboBox::KeyedComboBox(QWidget *parent)
    : QComboBox(parent), m_keys(std::make_unique<KeyList>()), m_codedItems(new KeyedItems(this))
{
    setEditable(false);
    m_codedItems->setLists(m_keys.get(), this);
    // Connected first, so KeyValue is up to date before any other handler of the pick runs.
    connect(this, &QComboBox::activated, this, &KeyedComboBox::picked);
}

KeyedComboBox::~KeyedComboBox() = default;

void KeyedComboBox::SetKeyValue(int key)
{
    const int index = m_keys->IndexOf(key);
    if (index >= 0) {
        m_keyValue = key;
        setCurrentIndex(index);
    } else {
        m_keyValue = -1;
        setCurrentIndex(-1);
    }
    emit keyChanged(m_keyValue);
}

void KeyedComboBox::First()
{
    SetKeyValue(m_keys->Get(0));
}

void KeyedComboBox::clear()
{
    m_codedItems->Clear();
    m_keyValue = -1;
}

void KeyedComboBox::picked(int index)
{
    m_keyValue = index >= 0 && index < m_keys->Count() ? m_keys->Get(index) : -1;
    emit keyChanged(m_keyValue);
    emit changed();
}

} // namespace brevanta
