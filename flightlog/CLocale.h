// Runs conversions in the "C" locale on this thread only, whatever locale the
// process runs in (a toolkit may have set the user's decimal comma).
#pragma once

#include <locale.h>

#ifdef _WIN32
#include <string>
#endif

namespace ventrix {

#ifdef _WIN32
// Windows has no uselocale: the thread gets a locale of its own for the scope.
class CLocaleScope {
  public:
    CLocaleScope() : previousMode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
        if (const char* current = setlocale(LC_ALL, nullptr)) previous_ = current;
        setlocale(LC_ALL, "C");
    }
    ~CLocaleScope() {
        if (!previous_.empty()) setlocale(LC_ALL, previous_.c_str());
        if (previousMode_ > 0) _configthreadlocale(previousMode_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    int previousMode_;
    std::string previous_;
};
#else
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
#endif

}  // namespace ventrix
