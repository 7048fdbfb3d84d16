// The single-instance handshake over a local socket.
#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QStandardPaths>

namespace cw::shell {

QStringList absolutePaths(const QStringList& arguments, const QString& workingFolder) {
  QStringList out;
  const QDir base(workingFolder);
  for (const QString& a : arguments) out << QDir::cleanPath(base.absoluteFilePath(a));
  return out;
}

SingleInstance::SingleInstance() {
  // Keyed by the per-user data folder, so that one user has one instance per folder.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  name_ =
      "cogwright-pro-" +
      QString::fromLatin1(
          QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstance::handOver(const QStringList& arguments) {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(500)) return false;
  const QJsonArray paths =
      QJsonArray::fromStringList(absolutePaths(arguments, QDir::currentPath()));
  socket.write(QJsonDocument(paths).toJson(QJsonDocument::Compact) + "\n");
  socket.flush();
  socket.waitForBytesWritten(2000);
  socket.disconnectFromServer();
  return true;
}

void SingleInstance::listen(std::function<void(const QStringList&)> arrived) {
  if (!server_.listen(name_)) {
    // A server left behind by a program that died: nobody answered, so take its name.
    QLocalServer::removeServer(name_);
    server_.listen(name_);
  }
  QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this, arrived] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      auto buffer = std::make_shared<QByteArray>();
      auto finish = [socket, buffer, arrived] {
        const QJsonDocument doc = QJsonDocument::fromJson(buffer->trimmed());
        QStringList paths;
        for (const auto& v : doc.array())
          if (v.isString()) paths << v.toString();
        socket->deleteLater();
        // A second start without files hands over an empty list: the window still comes
        // forward. Anything that is not a list (a cut-off or foreign message) is ignored.
        if (doc.isArray()) arrived(paths);
      };
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        buffer->append(socket->read(kMaxHandOverBytes + 1 - buffer->size()));
        if (buffer->size() > kMaxHandOverBytes) {
          buffer->clear();
          socket->abort();
        }
      });
      QObject::connect(socket, &QLocalSocket::disconnected, socket, finish);
    }
  });
}

}  // namespace cw::shell
