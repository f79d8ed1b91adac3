#include "manager/ManagerCalls.h"

ManagerCalls& ManagerCalls::Get()
{
    static ManagerCalls calls;
    return calls;
}
