#pragma once
// The server's file store: a folder tree under one root folder.
//
// Clients address a file by a folder path relative to the root, with
// backslashes between the levels ("Documentos\IMG", "Funcionarios\ID_Func12";
// slashes are taken as well), and a file name. Existing folders and files are
// matched without regard to case, so "documentos\img\logotipo1.jpg" reaches
// "Documentos\IMG\LogoTipo1.jpg". A path that would leave the store (".."
// levels, a leading separator, a drive letter, a NUL or control character),
// a file name that is empty or holds a separator, and a folder or file that
// is a symbolic link are refused.

#include <QByteArray>
#include <QMutex>
#include <QString>

namespace vemo::server {

class FileStore {
public:
    // The root folder is created when missing.
    explicit FileStore(const QString& rootPath);

    const QString& rootPath() const { return m_root; }

    // The largest file upload takes; 0 (the default): no limit of its own.
    void setMaxUploadBytes(qint64 bytes) { m_maxUploadBytes = bytes; }

    // Writes the file, creating the folders it needs and replacing a file of
    // the same name (written to a temporary file first, then renamed over
    // it). Returns the number of bytes written. A file above the upload
    // limit, and one the disk has no room for, raise DatabaseError saying so.
    qint64 upload(const QString& folder, const QString& fileName, const QByteArray& bytes);
    // Raises "Arquivo não encontrado: <folder>\<file>" when there is no such file.
    QByteArray download(const QString& folder, const QString& fileName);
    // False when there is no such file.
    bool remove(const QString& folder, const QString& fileName);

    // The absolute path a folder and file name resolve to under the root
    // (existing levels matched without regard to case, missing ones as
    // given). Raises DatabaseError for a path that would leave the store.
    QString resolve(const QString& folder, const QString& fileName) const;

private:
    QString m_root;
    qint64 m_maxUploadBytes = 0;
    QMutex m_mutex; // folder creation and replacement
};

} // namespace vemo::server
