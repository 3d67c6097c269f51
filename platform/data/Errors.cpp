#include "Errors.h"
#include "MensagemServidor.h"

namespace vemo {

void Abort()
{
    throw AbortException();
}

void RaiseDatabaseError(const QString& message)
{
    throw DatabaseError(message);
}

bool fEntreMarcadores(const QString& sMensagem, QString& sTexto)
{
    const int ini = sMensagem.indexOf(QStringLiteral("INI"));
    if (ini < 0)
        return false;
    const int fim = sMensagem.indexOf(QStringLiteral("FIM"), ini + 3);
    if (fim < 0)
        return false;
    sTexto = sMensagem.mid(ini + 3, fim - ini - 3);
    return true;
}

QString fMensagemDoServidor(const QString& sMensagem)
{
    QString texto;
    return fEntreMarcadores(sMensagem, texto) ? texto : QString();
}

QString fTextoDoErro(const QString& sMensagem)
{
    QString texto;
    return fEntreMarcadores(sMensagem, texto) ? texto : sMensagem;
}

} // namespace vemo
