// Runs conversions in the "C" locale on this thread only, whatever locale the
// process runs in (a toolkit may have set the user's decimal comma).
#pragma once

#include <locale.h>

class CLocaleScope {
  public:
    CLocaleScope()
        : cLocale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))),
          previous_(cLocale_ ? uselocale(cLocale_) : static_cast<locale_t>(nullptr)) {}
    ~CLocaleScope() {
        if (cLocale_ == nullptr) return;
        uselocale(previous_);
        freelocale(cLocale_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    locale_t cLocale_;
    locale_t previous_;
};
