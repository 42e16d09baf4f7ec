#include "platform/ui/qt/AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>

namespace ventrix {

namespace {

// Qt's own combo box interface cannot be reached from outside Qt, so this one
// stands in for it with the same parts: the popup's list as its one child (Qt's
// own interface of the list, whose items and selected item a reader lists),
// the value, the two actions that open the popup, and the label relation of
// every widget. Only the name differs: the label's, as on Windows.
class AccessibleComboBox : public QAccessibleWidget {
  public:
    explicit AccessibleComboBox(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return comboBox()->accessibleName().isEmpty() ? comboBox()->currentText()
                                                              : comboBox()->accessibleName();
            case QAccessible::Value:
                return comboBox()->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(comboBox()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == comboBox()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& action) const override {
        return actionNames().contains(action) ? QComboBox::tr("Open the combo box selection popup")
                                              : QString();
    }
    void doAction(const QString& action) override {
        if (!actionNames().contains(action)) return;
        if (comboBox()->view()->isVisible()) {
            comboBox()->hidePopup();
        } else {
            comboBox()->showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* comboBoxFactory(const QString& className, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (className != QLatin1String("QComboBox") || combo == nullptr) return nullptr;
    return new AccessibleComboBox(combo);
}

}  // namespace

void UseLabelNamedComboBox(QComboBox* combo) {
    static const bool installed = (QAccessible::installFactory(comboBoxFactory), true);
    (void)installed;
    // The popup's list selects the chosen entry only while it is open; a
    // reader asks the list's items which one is selected at any time.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
        combo->view()->selectionModel()->select(combo->model()->index(index, combo->modelColumn()),
                                                QItemSelectionModel::ClearAndSelect);
    });
}

}  // namespace ventrix
