/*
 * Holds the rules for natural persons and professionals as functions without a screen, fed by
 * values or callbacks. The table of fProfissoes drives the professional part: fCamposHabilitados
 * reads each flag through the caller's fValor and gathers the columns to open. The CPF decision
 * and the training check return a message, empty when accepted, along with what the caller must
 * store or focus.
 */
#include "UPessoaFisicaRegras.h"

#include "core/rules/UDocumentos.h"


namespace vemo::clients {

const QStringList& fColunasPapel()
{
    static const QStringList papeis{
        QStringLiteral("Usuario"),  QStringLiteral("Empresa"),      QStringLiteral("Prospect"),
        QStringLiteral("Cliente"),  QStringLiteral("Fornecedor"),   QStringLiteral("Parceiro"),
        QStringLiteral("Cli_Parceiro"), QStringLiteral("Contato"),  QStringLiteral("Profissional"),
        QStringLiteral("Funcionario")};
    return papeis;
}

DecisaoCPF fDecisaoCPF(const QString& sNro, const QString& sMostrado, int iObrig,
                       const std::function<bool(const QString&)>& fOutroPrincipal)
{
    // This test comes first, so an empty or unchanged number is neither validated nor looked up,
    // and a stored number that is invalid does not block a save that leaves it alone.
    if (sNro.isEmpty() || sNro == sMostrado)
        return {QString(), iObrig};
    if (!fCPFValido(sNro))
        return {QStringLiteral("Número do CPF inválido!"), iObrig};
    // The lookup runs only for a changed, valid number. If another person already holds it as
    // principal the flag becomes 1, otherwise 0, whatever iObrig was.
    return {QString(), fOutroPrincipal(sNro) ? 1 : 0};
}

const QList<Profissao>& fProfissoes()
{
    // The flag and column names must match the dataset's, since fCamposHabilitados passes the
    // flags to fValor and returns the columns as written here. "Tecnologo_Seg" has an empty list
    // because its one column, Nro_CRQ, is shared and added there.
    static const QList<Profissao> profissoes{
        {"Medico", "Médico",
         {QStringLiteral("Nro_CRM"), QStringLiteral("UF_CRM"), QStringLiteral("ideOC"), QStringLiteral("ID_Especialidade"),
          QStringLiteral("Med_NroRegistro"), QStringLiteral("UF_NroRegistro"), QStringLiteral("Med_Coordenador")}},
        {"Eng_Seguranca", "Engenheiro de Segurança do Trabalho",
         {QStringLiteral("Nro_CREASeg"), QStringLiteral("UF_CREASeg"), QStringLiteral("ideOCSeg")}},
        {"Eng_Ambiental", "Engenheiro Ambiental", {QStringLiteral("Nro_CREAAmb"), QStringLiteral("UF_CREAAmb")}},
        {"Tec_Seguranca", "Técnico de Segurança do Trabalho", {QStringLiteral("Nro_SSST"), QStringLiteral("UF_SSST")}},
        {"Tecnologo_Seg", "Tecnólogo em Segurança do Trabalho", {}},
        {"Fonoaudiologo", "Fonoaudiólogo", {QStringLiteral("Nro_CRFa"), QStringLiteral("UF_CRFa")}},
        {"Ergonomista", "Ergonomista", {QStringLiteral("Nro_CREFITO")}},
        {"Bombeiro", "Bombeiro", {QStringLiteral("Nro_CNBC"), QStringLiteral("UF_CNBC")}},
        {"Enf_Trabalho", "Enfermeiro do Trabalho", {QStringLiteral("Nro_COREN"), QStringLiteral("UF_COREN")}},
        {"Assinatura", "Usar Assinatura Escaneada", {QStringLiteral("Img_Assinatura")}},
    };
    return profissoes;
}

QSet<QString> fCamposHabilitados(const std::function<int(const QString&)>& fValor)
{
    QSet<QString> campos;
    for (const Profissao& p : fProfissoes()) {
        if (fValor(QString::fromLatin1(p.flag)) == 0)
            campos.unite(QSet<QString>(p.campos.begin(), p.campos.end()));
    }
    // Nro_CRQ belongs to three professions, so it is opened outside the table. One ticked flag is
    // enough, and the set absorbs the repeat when several are ticked.
    for (const char* quimica : {"Tecnologo_Seg", "Eng_Seguranca", "Eng_Ambiental"}) {
        if (fValor(QString::fromLatin1(quimica)) == 0)
            campos.insert(QStringLiteral("Nro_CRQ"));
    }
    return campos;
}

QString fRotuloRegistro(int iID_Especialidade)
{
    return iID_Especialidade == 1 ? QStringLiteral("Registro MTb") : QStringLiteral("Registro RQE");
}

QStringList fItensIdeOC()
{
    return {QStringLiteral("CRM"), QStringLiteral("CRO"), QStringLiteral("RMS")};
}

QStringList fItensIdeOCSeg()
{
    return {QStringLiteral("CREA"), QStringLiteral("CAU")};
}

QString fRotuloNumeroSeg(int iIdeOCSeg)
{
    const QStringList conselhos = fItensIdeOCSeg();
    // The stored code counts from 1 and the list from 0: 2 gives index 1, "CAU". A code outside
    // the list, such as 0 on an unfilled row, falls back to "CREA" instead of indexing out of
    // bounds.
    const int i = iIdeOCSeg >= 1 && iIdeOCSeg <= conselhos.size() ? iIdeOCSeg - 1 : 0;
    return QStringLiteral("Número ") + conselhos[i];
}

RecusaFormacao fValidaResponsavelTreinamento(bool bResponsavel, int iID_CBO, const QString& sFormacao, int iCod_Pais)
{
    if (!bResponsavel)
        return {};
    if (iID_CBO < 1)
        return {QStringLiteral("É obrigatório o preenchimento do CBO Classificação Brasileira de Ocupaçôes"),
                FocoFormacao::CBO};
    // A background made only of spaces counts as missing.
    if (sFormacao.trimmed().isEmpty())
        return {QStringLiteral("É obrigatório o preenchimento da formação do profissional responsável pelo treinamento "
                               "e capacitação."),
                FocoFormacao::Formacao};
    if (iCod_Pais < 1)
        return {QStringLiteral("É obrigatório o preenchimento da nacionalidade do profissional responsável pelo "
                               "treinamento e capacitação."),
                FocoFormacao::Pais};
    return {};
}

} // namespace vemo::clients
