#!/usr/bin/python3
"""Fernet hedefinin tohumları: bağımsız bir eşin (python3-cryptography)
bilinen anahtarlarla ürettiği belirteçler, fernet_fuzz'ın dört kipinde.

    /usr/bin/python3 fuzz/fernet_tohumlari.py <klasör>

Her çalışmada bayt bayt aynı dosyalar çıkar (bulanık testin sabit turu
girdilerini bunlardan türetir): zaman sabittir, IV'ler sabit tohumlu bir
üreteçten gelir. Belirteç AES-CBC ve HMAC-SHA256 ile kurulur ve eşin kendi
çözücüsüyle (Fernet.decrypt) denetlenir.
"""
import base64
import hashlib
import hmac
import os
import random
import sys

from cryptography.fernet import Fernet
from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

SABIT_ANAHTAR = b"ZmVybmV0LWZ1enotc2luYW1hLWFuYWh0YXJpLTMyYnk="   # fernet_fuzz.cpp ile aynı
HAM_ANAHTAR = bytes(range(32))
ZAMAN = 1700000000
IV = bytes(range(16, 32))
ICERIKLER = [b"", b"a", b"SQLite format 3\x00" + bytes(20), bytes(16), bytes(17), "Öğrenci Ş İ ğ".encode() * 9]


def yaz(klasor, ad, veri):
    with open(os.path.join(klasor, ad), "wb") as f:
        f.write(veri)


def ham_govde(ham_anahtar, icerik, iv):
    """Etiketsiz ham gövde: sürüm, zaman, IV, şifreli metin."""
    dolgu = padding.PKCS7(128).padder()
    duz = dolgu.update(icerik) + dolgu.finalize()
    sifreleyici = Cipher(algorithms.AES(ham_anahtar[16:]), modes.CBC(iv)).encryptor()
    return b"\x80" + ZAMAN.to_bytes(8, "big") + iv + sifreleyici.update(duz) + sifreleyici.finalize()


def belirtec(anahtar_metni, icerik, iv):
    ham = base64.urlsafe_b64decode(anahtar_metni)
    govde = ham_govde(ham, icerik, iv)
    sonuc = base64.urlsafe_b64encode(govde + hmac.new(ham[:16], govde, hashlib.sha256).digest())
    if Fernet(anahtar_metni).decrypt(sonuc) != icerik:
        raise SystemExit("eşin çözücüsü belirteci kabul etmedi")
    return sonuc


def main():
    klasor = sys.argv[1]
    os.makedirs(klasor, exist_ok=True)
    rastgele = random.Random(20240601)
    ham_metin = base64.urlsafe_b64encode(HAM_ANAHTAR)
    for i, icerik in enumerate(ICERIKLER):
        yaz(klasor, f"k0_{i}", b"\x00" + belirtec(SABIT_ANAHTAR, icerik, rastgele.randbytes(16)))
        yaz(klasor, f"k1_{i}", b"\x01" + ham_metin + b"\n" + belirtec(ham_metin, icerik, rastgele.randbytes(16)))
        yaz(klasor, f"k2_{i}", b"\x02" + HAM_ANAHTAR + ham_govde(HAM_ANAHTAR, icerik, IV))
        yaz(klasor, f"k3_{i}", b"\x03" + HAM_ANAHTAR + icerik)
    # Satırlara bölünmüş ve dolgusu kesilmiş belirteçler (Base64 boşluk ve dolgu yolları).
    b = belirtec(SABIT_ANAHTAR, b"satir satir", rastgele.randbytes(16))
    yaz(klasor, "k0_satirli", b"\x00" + b"\n".join(b[i:i + 19] for i in range(0, len(b), 19)) + b"\n")
    yaz(klasor, "k0_dolgusuz", b"\x00" + b.rstrip(b"="))


if __name__ == "__main__":
    main()
