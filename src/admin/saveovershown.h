#pragma once

#include <optional>

// Stores a register window's fields, `values`, as the record it shows: a new record when none is
// shown (`create` answers its id), else over the one shown, which keeps its id (`edit` answers
// false when another workstation changed or removed it since it was read: nothing was written).
// `shown` becomes what was stored, and stays as it was when nothing was; a create or edit that
// throws leaves it as it was too, so saving again after a failure tries the same again.
template<typename Record, typename Create, typename Edit>
bool saveOverShown(std::optional<Record> &shown, const Record &values, Create create, Edit edit)
{
    int id = 0;
    if (!shown)
        id = create(values);
    else if (edit(*shown, values))
        id = shown->id;
    else
        return false;
    shown = values;
    shown->id = id;
    return true;
}
