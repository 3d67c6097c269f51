#include "UMapaRiscosRegras.h"

#include "clients/UCliListasRegras.h"

namespace vemo::riskmaps {

QDate fFimVigencia(const QDate& dInicio)
{
    // QDate::addMonths puts a day the target month lacks on its last day.
    return dInicio.isValid() ? dInicio.addMonths(12).addDays(-1) : QDate();
}

QStringList fSlotsPPRA()
{
    return {QStringLiteral("PPRABase"),   QStringLiteral("PPRAAdendo"),   QStringLiteral("PPRARenova"),
            QStringLiteral("PPRAAnexoI"), QStringLiteral("PPRAAnexoII"), QStringLiteral("PPRAAnexoIII"),
            QStringLiteral("PPRAAnexoIV")};
}

QStringList fSlotsLTCAT()
{
    return {QStringLiteral("LTCATBase"), QStringLiteral("LTCATAnexoI")};
}

QStringList fSlotsPCMSO()
{
    return {QStringLiteral("PCMSOBase"), QStringLiteral("PCMSOAdendo"), QStringLiteral("PCMSORenova"),
            QStringLiteral("PCMSOAnexoI"), QStringLiteral("PCMSOAnexoII")};
}

QStringList fSlotsDocumentos()
{
    return {QStringLiteral("PPRABase"),    QStringLiteral("PPRAAnexoI"),  QStringLiteral("PPRAAnexoII"),
            QStringLiteral("PPRAAnexoIII"), QStringLiteral("LTCATBase"),  QStringLiteral("LTCATAnexoI"),
            QStringLiteral("PCMSOBase"),   QStringLiteral("PCMSOAnexoI"), QStringLiteral("PCMSOAnexoII"),
            QStringLiteral("PCMSOAnexoIII")};
}

int feSocialNovoMapa(const QVariant& vgerEveSocial, const QVariant& veSocialCliente)
{
    return clients::feSocialAtivo(vgerEveSocial, veSocialCliente) ? 0 : 1;
}

QList<QPair<QString, QVariant>> fPadroesNovoMapa(const OrigemNovoMapa& Origem)
{
    QList<QPair<QString, QVariant>> v;
    const auto empresa = [&](const QString& campo) { return Origem.Empresa ? Origem.Empresa(campo) : QVariant(); };
    const auto programa = [&](const char* tipo, const QStringList& vagas) {
        v.append({QString::fromLatin1(tipo), empresa(QString::fromLatin1(tipo))});
        for (const QString& slot : vagas)
            v.append({QStringLiteral("ID_Frm") + slot, empresa(QStringLiteral("ID_Frm") + slot)});
    };
    v.append({QStringLiteral("tpLevFatRiscos"), Origem.tpLevFatRiscos});
    v.append({QStringLiteral("tpDocumentacao"), Origem.tpDocumentacao});
    v.append({QStringLiteral("Tipo_LevPPRA"), Origem.Tipo_LevPPRA});
    programa("Tipo_PPRA", fSlotsPPRA());
    v.append({QStringLiteral("Status_PPRA"), 0});
    v.append({QStringLiteral("PPRA_Terceirizado"), 1});
    programa("Tipo_LTCAT", fSlotsLTCAT());
    v.append({QStringLiteral("Status_LTCAT"), 0});
    v.append({QStringLiteral("Tipo_LevPCMSO"), Origem.Tipo_LevPCMSO});
    programa("Tipo_PCMSO", fSlotsPCMSO());
    v.append({QStringLiteral("Status_PCMSO"), 0});
    v.append({QStringLiteral("Tipo_QtdeFunc"), 0});
    v.append({QStringLiteral("Tipo_Cliente"), 0});
    v.append({QStringLiteral("eSocial"), feSocialNovoMapa(Origem.gerEveSocial, Origem.eSocialCliente)});
    v.append({QStringLiteral("Renova_PPRA"), 0});
    v.append({QStringLiteral("Renova_LTCAT"), 0});
    v.append({QStringLiteral("Renova_PCMSO"), 0});
    v.append({QStringLiteral("Status"), 0});
    v.append({QStringLiteral("ID_Usu_Cad"), Origem.ID_Usu_Cad});
    return v;
}

QList<QPair<QString, QVariant>> fPadroesNovoAdicional()
{
    QList<QPair<QString, QVariant>> v{{QStringLiteral("Foto_Fachada"), 1}};
    for (const QString& slot : fSlotsDocumentos())
        v.append({QStringLiteral("UpLoad_") + slot, 0});
    return v;
}

VigenciaMapa fVigenciaMapa(int iID_Local, const QVariant& vContratoLocal, const QVariant& vMapaLocal,
                           const QVariant& vContratoCliente, const QVariant& vMapaCliente)
{
    const bool local = iID_Local > 0;
    const QVariant& contrato = local ? vContratoLocal : vContratoCliente;
    const QVariant& mapa = local ? vMapaLocal : vMapaCliente;
    return {contrato.isNull() ? 0 : contrato.toInt(), mapa.isNull() ? 0 : mapa.toInt()};
}

QString fPerguntaUploadPCMSO()
{
    return QStringLiteral("O PCMSO já foi finalizado, porém, ainda não foi feito o Upload do Documento. Deseja "
                          "realmente sair sem efetuar o Upload?");
}

bool fPodeFechar(bool bAdicionalPendente, bool bCabecalhoPendente, bool bUploadPCMSOFaltando,
                 const std::function<bool(PerguntaFechamento)>& fResposta)
{
    if (bAdicionalPendente)
        return fResposta(PerguntaFechamento::AdicionalPendente);
    if (bCabecalhoPendente && !fResposta(PerguntaFechamento::CabecalhoPendente))
        return false;
    if (bUploadPCMSOFaltando)
        return fResposta(PerguntaFechamento::UploadPCMSO);
    return true;
}

bool fUploadPCMSOFaltando(int itpDocumentacao, int iStatus_PCMSO, int iUpLoad_PCMSOBase, bool bCopiaAnexada)
{
    return itpDocumentacao == 1 && iStatus_PCMSO == 2 && iUpLoad_PCMSOBase == 0 && !bCopiaAnexada;
}

QString fFiltroResponsaveis(bool bPCMSO, int iPPRA_Terceirizado)
{
    if (bPCMSO)
        return QStringLiteral("MedicosPCMSO");
    return iPPRA_Terceirizado == 0 ? QStringLiteral("PPRATerceirizado") : QStringLiteral("PPRAProprio");
}

QString fMsgResponsaveisNaoEncontrados(bool bPCMSO, int iPPRA_Terceirizado)
{
    if (bPCMSO)
        return QStringLiteral("Nenhum profissional encontrado. Os responsáveis pelo PCMSO são médicos que também são"
                              " usuários do sistema: cadastre o médico como usuário (Configurações - Usuários) e"
                              " pesquise novamente.");
    if (iPPRA_Terceirizado == 0)
        return QString();
    return QStringLiteral("Nenhum profissional encontrado. Os responsáveis por um PPRA elaborado pela própria empresa"
                          " são profissionais que também são usuários do sistema: cadastre o profissional como"
                          " usuário (Configurações - Usuários) ou marque \"Terceirizado\", e pesquise novamente.");
}

int fAlternaMarca(const QVariant& vMarca)
{
    return !vMarca.isNull() && vMarca.toInt() == 0 ? 1 : 0;
}

bool fEsvaziaCabecalho(const QVariant& vCabecalho, int iID_Profissional)
{
    return !vCabecalho.isNull() && vCabecalho.toInt() == iID_Profissional && iID_Profissional > 0;
}

bool fSomenteConsulta(int iStatusPrograma)
{
    return iStatusPrograma == 2;
}

QString fMsgSomenteConsulta()
{
    return QStringLiteral("Não é possível efetuar esta operação. Somente consulta.");
}

QString fTextoCIPAGrupo(const QString& sCodigo)
{
    const QString c = sCodigo.trimmed();
    return c.size() > 1 ? c.left(1) + u'-' + c.mid(1) : c;
}

} // namespace vemo::riskmaps
