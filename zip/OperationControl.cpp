#include "OperationControl.h"

#include "CZipException.h"

namespace zip {

void OperationControl::checkCancelled() const
{
    if (cancelled && cancelled())
        raise(ZipCause::aborted, "cancelled");
}

}  // namespace zip
