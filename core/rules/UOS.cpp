#include "UOS.h"

namespace vemo {

QStringList fItensPrioridadeOS()
{
    return {QStringLiteral("Baixa"), QStringLiteral("Normal"), QStringLiteral("Alta")};
}

QStringList fItensStatusOS()
{
    return {QStringLiteral("Não Iniciado"), QStringLiteral("Em Andamento"), QStringLiteral("Concluído")};
}

QStringList fItensStatusItemOS()
{
    return fItensStatusOS() << QStringLiteral("Cancelado");
}

QStringList fItensRenovaOS()
{
    return {QStringLiteral("Não Aplicável"), QStringLiteral("Sim, Sugestão"), QStringLiteral("Sim, Obrigatoriedade")};
}

QString fTextoCodigo(const QStringList& lista, int iCodigo)
{
    return iCodigo >= 0 && iCodigo < lista.size() ? lista.at(iCodigo) : QString();
}

FalhaConclusaoOS fFalhaConclusaoOS(const QDate& dConclusao, const QDate& dEntrega, const QList<ItemConclusaoOS>& itens)
{
    FalhaConclusaoOS f;
    if (!dConclusao.isValid()) {
        f.campo = 1;
        f.mensagem = QStringLiteral("É obrigatório o preenchimento da data conclusão.");
    } else if (!dEntrega.isValid()) {
        f.campo = 2;
        f.mensagem = QStringLiteral("É obrigatório o preenchimento da data da entrega do protocolo.");
    } else if (itens.isEmpty()) {
        f.campo = 3;
        f.mensagem = QStringLiteral("Ordem de Serviço sem itens.");
    } else {
        for (int i = 0; i < itens.size(); ++i) {
            if (itens.at(i).Dta_Realizacao.isValid())
                continue;
            f.campo = 4;
            f.item = i;
            f.mensagem = QStringLiteral("Para concluir a ordem de serviço é obrigatório o preenchimento da data de "
                                        "realização do item ")
                + itens.at(i).DscProduto;
            break;
        }
    }
    return f;
}

QString fValidaConclusaoOS(const QDate& dConclusao, const QDate& dEntrega, const QList<ItemConclusaoOS>& itens)
{
    return fFalhaConclusaoOS(dConclusao, dEntrega, itens).mensagem;
}

QString fLimitaConcluido(const QString& sTexto)
{
    QString t = sTexto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v > 100 ? QStringLiteral("100") : sTexto;
}

QString fPassoConcluido(const QString& sTexto, int iPasso)
{
    QString t = sTexto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok)
        v = 0;
    v = qBound(0.0, qBound(0.0, v, 100.0) + iPasso, 100.0);
    // At most the two decimals the box takes, with the decimal comma.
    QString r = QString::number(v, 'f', 2);
    while (r.contains(u'.') && (r.endsWith(u'0') || r.endsWith(u'.')))
        r.chop(1);
    return r.replace(u'.', u',');
}

} // namespace vemo
