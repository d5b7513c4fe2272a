// Testlerin ortak yardimcilari: gecici ev klasoru, dosya okuma.
#pragma once

#include <filesystem>
#include <string>

namespace test {

// Kurulduğunda yeni bir geçici klasör açar ve HOME'u oraya çevirir;
// yıkıldığında HOME'u eski haline getirir ve klasörü siler.
class GeciciEv {
public:
    GeciciEv();
    ~GeciciEv();
    GeciciEv(const GeciciEv&) = delete;
    GeciciEv& operator=(const GeciciEv&) = delete;
    const std::filesystem::path& yol() const { return yol_; }

private:
    std::filesystem::path yol_;
    std::string eski_home_;
};

std::string dosya_oku(const std::filesystem::path& yol);
void dosya_yaz(const std::filesystem::path& yol, const std::string& icerik);

// Derleme klasörü (assets/ ve resimler/ burada) ve kaynak ağacı.
std::filesystem::path derleme_koku();
std::filesystem::path kaynak_agaci();

}  // namespace test
