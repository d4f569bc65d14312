/*
 * Maps the errno of a failed system call to a result code in one switch; several errno values
 * share a code, and anything unlisted becomes ioErr.
 */
#include "platform/files/FileManagerCodes.h"

#include <cerrno>

namespace FileManager {

OSErr codeFromErrno(int errnoValue)
{
    switch (errnoValue) {
    // Zero counts as success, so errno has to be read right after the failing call, before another
    // call can change it.
    case 0:
        return noErr;
    case ENOENT:
    case ELOOP:
        return fnfErr;
    case ENOTDIR:
        return dirNFErr;
    case EACCES:
    case EPERM:
        return afpAccessDenied;
    case EROFS:
        return wPrErr;
    case ENOSPC:
    case EDQUOT:
    case E2BIG:
    case EFBIG:
        return dskFulErr;
    case ENAMETOOLONG:
    case EILSEQ:
        return bdNamErr;
    case EEXIST:
    case ENOTEMPTY:
        return dupFNErr;
    case EBUSY:
    case ETXTBSY:
        return fBsyErr;
    case EMFILE:
    case ENFILE:
        return tmfoErr;
    case ENOMEM:
        return memFullErr;
    case EINVAL:
    case EBADF:
        return paramErr;
    case ENOTSUP:
        return wrgVolTypErr;
    case ENODATA:
        return errFSForkNotFound;
    default:
        return ioErr;
    }
}

} // namespace FileManager
