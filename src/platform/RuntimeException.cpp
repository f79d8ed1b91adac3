/*
 * Rethrows the exception in flight and sorts it by catch clause, derived types before
 * std::exception, which would otherwise take them all.
 */
#include "platform/RuntimeException.h"

#include <new>
#include <stdexcept>

namespace platform {

std::exception_ptr CurrentAsRuntimeException()
{
    try {
        // With no exception in flight this ends the process through std::terminate.
        throw;
    } catch (const RuntimeException&) {
        // Passed on unconverted, so its own kind and error number survive.
        return std::current_exception();
    } catch (const std::out_of_range& e) {
        return std::make_exception_ptr(OutOfBoundsException(QString::fromLocal8Bit(e.what())));
    } catch (const std::bad_alloc& e) {
        return std::make_exception_ptr(OutOfMemoryException(QString::fromLocal8Bit(e.what())));
    } catch (const std::exception& e) {
        return std::make_exception_ptr(RuntimeException(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return std::make_exception_ptr(RuntimeException());
    }
}

}  // namespace platform
