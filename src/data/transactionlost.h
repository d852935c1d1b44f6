#pragma once

#include "connectiontexts.h"
#include "platform/errors.h"

// The connection was lost inside a transaction and is open again: nothing of the transaction
// took effect. The unit of work can run again from its start (retryLostTransaction); where
// none does, the user is told that the change was not stored.
class TransactionLost : public MirvoError
{
public:
    TransactionLost()
        : MirvoError(ConnectionTexts::text(ConnectionTexts::Interrupted))
    { }
};
