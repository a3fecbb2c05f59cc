#pragma once

#include "core/errors.h"

#include <QComboBox>
#include <QObject>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace brevanta
{

// The error of an index outside a KeyList ("Invalid index").
class EListError : public AppError
{
public:
    using AppError::AppError;
};

// A growable array of 32-bit integers: the keys of a keyed combo box.
class KeyList
{
public:
    static constexpr int MaxListSize = 0x7FFFFFF;

    KeyList() = default;
    virtual ~KeyList();
    KeyList(const KeyList &) = delete;
    KeyList &operator=(const KeyList &) = delete;

    // Appends item and returns its index.
    int Add(qint32 item);
    // index in 0..Count; the items from index on move up by one.
    void Insert(int index, qint32 item);
    // Index in 0..Count-1; the following items move down, the capacity stays.
    void Delete(int index);
    qint32 Get(int index) const;
    void Put(int index, qint32 item);
    // The first index holding item, or -1.
    int IndexOf(qint32 item) const;
    qint32 Last() const;
    // Count 0, then capacity 0 (the array is released).
    void Clear();

    // Items: the default property.
    qint32 operator[](int index) const { return Get(index); }

    int Count() const { return m_count; }
    // New slots are filled with 0; the capacity rises when needed.
    void SetCount(int newCount);
    int Capacity() const { return static_cast<int>(m_list.size()); }
    // Reallocates to exactly newCapacity slots (>= Count, <= MaxListSize).
    void SetCapacity(int newCapacity);
    // The raw array (Capacity slots, the first Count of them in use).
    const qint32 *List() const { return m_list.data(); }

protected:
    // Raises the list error "Invalid index".
    [[noreturn]] virtual void Error() const;
    // Enlarges the capacity: +4 up to 4 slots, +8 up to 8, +16 above.
    virtual void Grow();

private:
    std::vector<qint32> m_list; // one element per allocated slot
    int m_count = 0;
};

class KeyedComboBox;

// The texts and keys of a keyed combo box, kept in step: the key at index i
// belongs to the text at index i. Both lists belong to the combo.
class KeyedItems : public QObject
{
    Q_OBJECT
public:
    explicit KeyedItems(QObject *owner);

    // Wires the shared lists (done by the combo's constructor).
    void setLists(KeyList *keys, QComboBox *items);

    // Appends sText with its key; a sorted owner places both at the text's sorted index.
    void Add(qint32 idKey, const QString &sText);
    void Clear();
    // Removes the first item holding idKey; a key that is not present does nothing.
    void Delete(qint32 idKey);

    QStringList Items() const;
    KeyList *Keys() const { return m_keys; }
    int count() const { return m_keys ? m_keys->Count() : 0; }

private:
    KeyList *m_keys = nullptr;
    QComboBox *m_items = nullptr;
};

// A drop-down list whose items carry integer keys. KeyValue is the key of the
// selected item, -1 when nothing is selected. Setting KeyValue from code fires
// no change event; a pick by the user sets KeyValue first, then emits
// keyChanged and changed (the dialogs' change handlers read the new key).
class KeyedComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int KeyValue READ KeyValue WRITE SetKeyValue)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
public:
    explicit KeyedComboBox(QWidget *parent = nullptr);
    ~KeyedComboBox() override;

    KeyedItems *CodedItems() const { return m_codedItems; }
    KeyList *Keys() const { return m_keys.get(); }

    int KeyValue() const { return m_keyValue; }
    // Selects the first item holding key; an absent key selects nothing and gives -1.
    void SetKeyValue(int key);
    // KeyValue := the key at index 0.
    void First();

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted) { m_sorted = sorted; }

    // Empties the texts and the keys together and selects nothing.
    void clear();

signals:
    // OnKeyChanged: after every change of KeyValue, by code or by the user.
    void keyChanged(int key);
    // OnChange: the user picked an item; KeyValue already holds its key.
    void changed();

private:
    void picked(int index);

    std::unique_ptr<KeyList> m_keys;
    KeyedItems *m_codedItems;
    int m_keyValue = -1;
    bool m_sorted = false;
};

} // namespace brevanta
