#pragma once

class QLineEdit;

// A read-only field that stands for a link (the About box's addresses), as
// assistive technology sees it: a text a reader can read, move through and
// select, with a "press" action that opens the link as Enter does. Qt's own
// field offers a reader no way to open it.
//
// The press is answered at once and carried out afterwards, by Enter sent
// to the field: what Enter opens may take a while, and a reader waiting for
// its reply meanwhile gives up.
void MakeLinkAccessible(QLineEdit& field);
