// Bağımsız eş: python3 `cryptography.fernet.Fernet`. Tek bir python3
// sürecine anahtarı, çözülecek belirteçleri ve dosyaları, şifrelenecek düz
// içerikleri verir; çözülenleri ve ürettiği belirteçleri döndürür.
#pragma once

#include "ortak/test_yardimci.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace test {

// Filled only by python_fernet. cozulen holds raw decrypted bytes, base64-decoded back from the
// script's output; for i below belirtecler.size() entry i belongs to token i, and file results
// follow in path order. uretilen holds one token per plaintext, in input order.
struct PythonSonucu {
    std::vector<std::string> cozulen;         // belirtecler + dosyalar, aynı sırayla
    std::vector<std::string> uretilen;        // duzler'in belirteçleri
};

// Plaintexts may be arbitrary bytes, but JSON strings carry text, so plaintexts cross the process
// boundary as standard base64; b64_coz reverses the script's base64 output the same way.
inline std::string b64(const std::string& s) {
    return QByteArray::fromStdString(s).toBase64().toStdString();
}
inline std::string b64_coz(const std::string& s) {
    return QByteArray::fromBase64(QByteArray::fromStdString(s)).toStdString();
}

// Betiği Debian'ın python3'üyle çalıştırır: JSON girdi standart girdiye,
// standart çıktı döner; başarısızlıkta hata metniyle fırlatır.
inline std::string python_calistir(const char* betik, const nlohmann::json& girdi) {
    // The whole JSON is written and the write channel closed before waiting, because the script
    // reads standard input to its end with json.load. Without closeWriteChannel it would block
    // until the BEKLEME_SINIRI_MS timeout. A timeout or any non-zero exit code throws with the
    // script's standard error text.
    QProcess p;
    p.start("/usr/bin/python3", QStringList{"-c", betik});
    if (!p.waitForStarted(test::BEKLEME_SINIRI_MS)) throw std::runtime_error("python3 başlatılamadı");
    const std::string metin = girdi.dump();
    p.write(metin.data(), static_cast<qint64>(metin.size()));
    p.closeWriteChannel();
    if (!p.waitForFinished(test::BEKLEME_SINIRI_MS) || p.exitCode() != 0)
        throw std::runtime_error("python3 başarısız: " + p.readAllStandardError().toStdString());
    return p.readAllStandardOutput().toStdString();
}

inline PythonSonucu python_fernet(const std::string& anahtar, const std::vector<std::string>& belirtecler,
                                  const std::vector<std::string>& dosyalar,
                                  const std::vector<std::string>& duzler) {
    // Tokens are decrypted before files and both go into one list, which is why cozulen puts
    // tokens first. Any decryption failure makes the script exit non-zero, so python_calistir
    // throws instead of returning partial results.
    static const char* BETIK = R"PY(
import base64, json, sys
from cryptography.fernet import Fernet
d = json.load(sys.stdin)
f = Fernet(d["anahtar"].encode())
cozulen = [f.decrypt(t.encode()) for t in d["belirtecler"]]
for yol in d["dosyalar"]:
    with open(yol, "rb") as g:
        cozulen.append(f.decrypt(g.read()))
json.dump({"cozulen": [base64.b64encode(c).decode() for c in cozulen],
           "uretilen": [f.encrypt(base64.b64decode(p)).decode() for p in d["duzler"]]}, sys.stdout)
)PY";
    // Key, tokens and file paths are passed as JSON strings unchanged; only plaintexts go through
    // b64, since they may not be valid text.
    nlohmann::json girdi = {{"anahtar", anahtar}, {"belirtecler", belirtecler}, {"dosyalar", dosyalar}};
    girdi["duzler"] = nlohmann::json::array();
    for (const auto& p : duzler) girdi["duzler"].push_back(b64(p));

    const auto cikti = nlohmann::json::parse(python_calistir(BETIK, girdi));
    PythonSonucu s;
    for (const auto& c : cikti["cozulen"]) s.cozulen.push_back(b64_coz(c.get<std::string>()));
    for (const auto& t : cikti["uretilen"]) s.uretilen.push_back(t.get<std::string>());
    return s;
}

// Geçerli etiketli ama dolgusu bozuk belirteçler (yalnız Python'un hazmat
// katmanıyla, elle kurulur): her boy için `boy` rastgele bayt ve ardından
// dolgu yerine son bayt değeri `son` olan bir blok.
inline std::vector<std::string> python_bozuk_dolgulu(const std::string& anahtar,
                                                     const std::vector<std::pair<std::size_t, int>>& durumlar) {
    // The key is urlsafe-base64 decoded: its first 16 bytes sign and its last 16 encrypt. The
    // plaintext ends in a block of fifteen 3s followed by `son`, encrypted with raw CBC and no
    // padding. The HMAC is computed over version, timestamp, IV and ciphertext, so authentication
    // passes and only the padding check can fail. `boy` should be a multiple of 16, because only
    // update is called and a partial block would not be emitted.
    static const char* BETIK = R"PY(
import base64, hashlib, hmac, json, os, struct, sys
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
d = json.load(sys.stdin)
k = base64.urlsafe_b64decode(d["anahtar"])
cikti = []
for boy, son in d["durumlar"]:
    duz = os.urandom(boy) + bytes([3] * 15 + [son])     # 3'lerle dolu, son baytı bozuk blok
    iv = os.urandom(16)
    sifreli = Cipher(algorithms.AES(k[16:]), modes.CBC(iv)).encryptor().update(duz)
    govde = b"\x80" + struct.pack(">Q", 1700000000) + iv + sifreli
    cikti.append(base64.urlsafe_b64encode(govde + hmac.new(k[:16], govde, hashlib.sha256).digest()).decode())
json.dump(cikti, sys.stdout)
)PY";
    nlohmann::json girdi = {{"anahtar", anahtar}, {"durumlar", nlohmann::json::array()}};
    // Each pair becomes a two-element JSON array, matching the script's `for boy, son in`
    // unpacking.
    for (const auto& [boy, son] : durumlar) girdi["durumlar"].push_back({boy, son});
    return nlohmann::json::parse(python_calistir(BETIK, girdi)).get<std::vector<std::string>>();
}

}  // namespace test
