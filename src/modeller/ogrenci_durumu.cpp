/*
 * Decides from a student's status string whether that student sits the exam.
 */
#include "modeller/ogrenci_durumu.h"

namespace ogrenci_durumu {

// Any status other than KATILMAYACAK, including an empty string, returns true.
bool sinava_girer(std::string_view durum) { return durum != KATILMAYACAK; }

}  // namespace ogrenci_durumu
