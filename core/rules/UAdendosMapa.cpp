#include "UAdendosMapa.h"

#include <QStringList>

namespace vemo {

QString fMsgAdendosAndamento(const QList<AdendoAndamento>& Adendos)
{
    QStringList linhas = {QStringLiteral("*Finalize os adendos em andamento antes de prosseguir, segue a lista de "
                                         "adendo(s) em andamento:"),
                          QString()};
    for (const AdendoAndamento& a : Adendos) {
        linhas << QStringLiteral("Cliente: ") + a.cliente << QStringLiteral("Estabelecimento: ") + a.local
               << QStringLiteral("CNPJ: ") + a.documento << QString();
    }
    return linhas.join(u'\n');
}

QString fTextoEstadoPrograma(int iEstado)
{
    switch (iEstado) {
    case 0:
        return QStringLiteral("Não Iniciado");
    case 1:
        return QStringLiteral("Em Andamento");
    case 2:
        return QStringLiteral("Finalizado");
    default:
        return QString::number(iEstado);
    }
}

PassoAdendo fPassoAdendo(const EstadosAdendo& gravado, const EstadosAdendo& novo)
{
    PassoAdendo p;
    const QString reabra = QStringLiteral(" Feche o adendo e abra-o novamente.");
    if (gravado.iStatus == 2) {
        p.sRecusa = QStringLiteral("Não é possível efetuar esta operação. Somente consulta.");
        return p;
    }
    if (novo.iStatus != gravado.iStatus) {
        p.sRecusa = QStringLiteral("A situação do adendo muda somente ao colocar o adendo do PCMSO em vigência.");
        return p;
    }
    const bool ppra = novo.iPPRA != gravado.iPPRA;
    const bool pcmso = novo.iPCMSO != gravado.iPCMSO;
    if (ppra && pcmso) {
        p.sRecusa = QStringLiteral("O PPRA e o PCMSO do adendo mudam de situação um de cada vez.") + reabra;
        return p;
    }
    const auto recusa = [&](const char* parte, int de, int para) {
        p.sRecusa = QStringLiteral("O %1 do adendo está \"%2\" e não pode passar a \"%3\" por esta operação.")
                        .arg(QString::fromLatin1(parte), fTextoEstadoPrograma(de), fTextoEstadoPrograma(para))
            + reabra;
    };
    if (ppra) {
        if (gravado.iPPRA == 0 && novo.iPPRA == 1)
            p.iRecurso = 10;
        else if (gravado.iPPRA == 1 && novo.iPPRA == 2)
            p.iRecurso = 11;
        else
            recusa("PPRA", gravado.iPPRA, novo.iPPRA);
    } else if (pcmso) {
        if (gravado.iPPRA != 2)
            p.sRecusa = QStringLiteral("O adendo do PCMSO é elaborado somente depois de finalizado o adendo do PPRA.");
        else if (gravado.iPCMSO == 0 && novo.iPCMSO == 1)
            p.iRecurso = 12;
        else if (gravado.iPCMSO == 1 && novo.iPCMSO == 2)
            p.sRecusa = QStringLiteral("O adendo do PCMSO é finalizado ao ser colocado em vigência (\"Colocar Adendo "
                                       "em Vigência\").");
        else
            recusa("PCMSO", gravado.iPCMSO, novo.iPCMSO);
    }
    return p;
}

QString fRecusaVigenciaAdendo(int iAdendo, const EstadosAdendo& gravado)
{
    if (gravado.iStatus == 0 && gravado.iPPRA == 2 && gravado.iPCMSO == 1)
        return {};
    return QStringLiteral("Não foi possível colocar em vigência o adendo %1: o adendo do PCMSO não está em elaboração "
                          "com o adendo do PPRA finalizado (PPRA \"%2\", PCMSO \"%3\"%4). Feche o adendo e abra-o "
                          "novamente.")
        .arg(iAdendo)
        .arg(fTextoEstadoPrograma(gravado.iPPRA), fTextoEstadoPrograma(gravado.iPCMSO),
             gravado.iStatus == 0 ? QString() : QStringLiteral(", adendo concluído"));
}

} // namespace vemo
