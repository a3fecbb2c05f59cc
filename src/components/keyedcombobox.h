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
    int add(qint32 item);
    // index in 0..Count; the items from index on move up by one.
    void insert(int index, qint32 item);
    // Index in 0..Count-1; the following items move down, the capacity stays.
    void remove(int index);
    qint32 at(int index) const;
    void put(int index, qint32 item);
    // The first index holding item, or -1.
    int indexOf(qint32 item) const;
    qint32 last() const;
    // Count 0, then capacity 0 (the array is released).
    void clear();

    // Items: the default property.
    qint32 operator[](int index) const { return at(index); }

    int count() const { return m_count; }
    // New slots are filled with 0; the capacity rises when needed.
    void setCount(int newCount);
    int capacity() const { return static_cast<int>(m_list.size()); }
    // Reallocates to exactly newCapacity slots (>= Count, <= MaxListSize).
    void setCapacity(int newCapacity);
    // The raw array (Capacity slots, the first Count of them in use).
    const qint32 *data() const { return m_list.data(); }

protected:
    // Raises the list error "Invalid index".
    [[noreturn]] virtual void raiseIndexError() const;
    // Enlarges the capacity: +4 up to 4 slots, +8 up to 8, +16 above.
    virtual void grow();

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
    void add(qint32 idKey, const QString &sText);
    void clear();
    // Removes the first item holding idKey; a key that is not present does nothing.
    void remove(qint32 idKey);

    QStringList items() const;
    KeyList *keys() const { return m_keys; }
    int count() const { return m_keys ? m_keys->count() : 0; }

private:
    KeyList *m_keys = nullptr;
    QComboBox *m_items = nullptr;
};

// A drop-down list whose items carry integer keys. keyValue is the key of the
// selected item, -1 when nothing is selected. Setting keyValue from code fires
// no change event; a pick by the user sets keyValue first, then emits
// keyChanged and changed (the dialogs' change handlers read the new key).
class KeyedComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int keyValue READ keyValue WRITE setKeyValue)
    Q_PROPERTY(bool sorted READ isSorted WRITE setSorted)
public:
    explicit KeyedComboBox(QWidget *parent = nullptr);
    ~KeyedComboBox() override;

    KeyedItems *codedItems() const { return m_codedItems; }
    KeyList *keys() const { return m_keys.get(); }

    int keyValue() const { return m_keyValue; }
    // Selects the first item holding key; an absent key selects nothing and gives -1.
    void setKeyValue(int key);
    // keyValue := the key at index 0.
    void selectFirst();

    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted) { m_sorted = sorted; }

    // Empties the texts and the keys together and selects nothing.
    void clear();

signals:
    // OnKeyChanged: after every change of keyValue, by code or by the user.
    void keyChanged(int key);
    // OnChange: the user picked an item; keyValue already holds its key.
    void changed();

private:
    void picked(int index);

    std::unique_ptr<KeyList> m_keys;
    KeyedItems *m_codedItems;
    int m_keyValue = -1;
    bool m_sorted = false;
};

} // namespace brevanta
