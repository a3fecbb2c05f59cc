#pragma once

namespace brevanta
{

class KeyedComboBox;
class DataModule;

// Fill a keyed combo box from a reference list: a first item with key 0
// ("All species", "Select location", "Select plasmid"), then one item per row
// of the kind's browse query in its present order (the plasmid query keeps
// the plasmid page's search), each with its ID as key; the first item is
// selected. Throws DbError.
void populateSpecies(DataModule &dmod, KeyedComboBox *cb);
void populateLocations(DataModule &dmod, KeyedComboBox *cb);
void populatePlasmids(DataModule &dmod, KeyedComboBox *cb);

} // namespace brevanta
