#pragma once

#include <QLineEdit>
#include <limits>

// A line edit cuts its text at 32,767 characters unless told otherwise. Fields that show stored
// text take text of any length, so that confirming a window never cuts what is stored.
inline void allowAnyLength(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}
