// The procedure of the window "Unterrichtscode", which the frame's menu starts on a
// thread of its own: the teacher's code entered (OK) or cleared ("Code löschen").
#pragma once

namespace tornavik::lesson {

void UNTERRICHTSCODE();

}  // namespace tornavik::lesson
