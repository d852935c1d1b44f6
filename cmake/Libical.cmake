# libical, the iCalendar library: recurrence rules (icalrecur_iterator) and calendar files
# (icalcomponent). Debian's libical-dev, found through pkg-config, as the imported target
# Libical::ical; headers are included as <libical/ical.h>.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET GLOBAL libical)
add_library(Libical::ical ALIAS PkgConfig::LIBICAL)
