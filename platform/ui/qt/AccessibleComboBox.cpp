#include "platform/ui/qt/AccessibleComboBox.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace {

class AccessibleComboBox : public QAccessibleWidget {
  public:
    explicit AccessibleComboBox(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        auto* combo = static_cast<QComboBox*>(widget());
        switch (t) {
            case QAccessible::Name:
                return combo->accessibleName().isEmpty() ? combo->currentText()
                                                         : combo->accessibleName();
            case QAccessible::Value:
                return combo->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* comboBoxFactory(const QString& className, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (className != QLatin1String("QComboBox") || combo == nullptr) return nullptr;
    return new AccessibleComboBox(combo);
}

}  // namespace

void UseLabelNamedComboBoxes() {
    static const bool installed = (QAccessible::installFactory(comboBoxFactory), true);
    (void)installed;
}
