// The actions of the OleContainer members, built on Windows only: elsewhere
// the kind raises "OLE objects need Windows" before any member runs, and the
// table carries no actions (CONTAINER_ACTION).
#pragma once

#include "objects/members.hpp"

#if defined(_WIN32)
#define CONTAINER_ACTION(fn) fn
#else
#define CONTAINER_ACTION(fn) nullptr
#endif

namespace tailrun {

void container_create(const MemberCall& call);         // class text
Value container_create_query(const MemberCall& call);  // -1 made, 0 failed
void container_act(const MemberCall& call);            // methods without operands
void container_set(const MemberCall& call);            // properties
Value container_get(const MemberCall& call);           // property queries
void container_parent(const MemberCall& call);         // object reference
void container_bind(const MemberCall& call);           // handler positions

}  // namespace tailrun
