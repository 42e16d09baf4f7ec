// A combo box as a screen reader reads it over AT-SPI: named by its label, as
// on Windows, with its entries, the selected one and the popup's actions as
// Qt gives them. Qt on Linux names a combo box by its selected entry whatever
// accessible name it has, and leaves the label to the labelled-by relation
// (the label's buddy), which this interface keeps too.
#pragma once

class QComboBox;

namespace ventrix {

// Makes Qt describe combo this way, its chosen entry the selected one.
void UseLabelNamedComboBox(QComboBox* combo);

}  // namespace ventrix
