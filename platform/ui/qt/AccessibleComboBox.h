// A combo box as a screen reader reads it over AT-SPI: named by its label, as
// on Windows. Qt on Linux names a combo box by its selected entry whatever
// accessible name it has, and leaves the label to a relation that not every
// reader follows.
#pragma once

// Makes Qt describe every combo box of the program this way (once).
void UseLabelNamedComboBoxes();
