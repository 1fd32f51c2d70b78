/*
 * Turns a true answer from the cancelled callback into an aborted error; with no callback set, the
 * check passes.
 */
#include "OperationControl.h"

#include "CZipException.h"

namespace zip {

void OperationControl::checkCancelled() const
{
    if (isCancelled())
        raise(ZipCause::aborted, "cancelled");
}

}  // namespace zip
