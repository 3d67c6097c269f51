/*
 * Turns values read from an absence record into decisions: field states, captions, refusal
 * messages, ids and the event command text. The functions keep no state and touch neither screen
 * nor database, so the caller gathers the inputs and applies the results. Motive codes are trimmed
 * before comparison, while yes/no settings use "0" for yes. Refusals come back as Portuguese text
 * ready to show, with an empty list or nullopt meaning accepted.
 */
#include "UAfastamentoRegras.h"

#include "clinic/UAtendItensRegras.h"

#include <QVariant>

namespace vemo::employees {

// Only the two open flags depend on bEditavel; the captions follow the code alone. A read-only
// "24" therefore still shows the union captions with its CNPJ closed.
CamposMotivo fCamposMotivo(const QString& sCodMotivo, bool bEditavel)
{
    CamposMotivo c;
    const QString cod = sCodMotivo.trimmed();
    c.acidenteTransito = bEditavel && (cod == QLatin1String("01") || cod == QLatin1String("03"));
    c.cnpjAberto = bEditavel && (cod == QLatin1String("14") || cod == QLatin1String("24"));
    c.sindical = cod == QLatin1String("24");
    c.tituloGrupo = c.sindical ? QStringLiteral("Afastamento para Exercício de Mandato Sindical")
                               : QStringLiteral("Cessão ou Requisição do Trabalhador");
    c.rotuloCnpj = c.sindical ? QStringLiteral("CNPJ do Sindicato") : QStringLiteral("CNPJ do Órgão ou Entidade");
    return c;
}

int fValorGrupo(bool bAberto, int iAtual)
{
    if (!bAberto)
        return 0;
    // A positive choice is kept, so 3 stays 3, while 0 or a negative value becomes 1.
    return iAtual > 0 ? iAtual : 1;
}

int fESocialNovoAfastamento(const QString& sGerEveSocial, const QString& sClienteESocial, const QString& sGerEvS2230)
{
    // An empty setting counts as no, so one blank among the three gives 1.
    const auto sim = [](const QString& s) { return s.trimmed() == QLatin1String("0"); };
    return sim(sGerEveSocial) && sim(sClienteESocial) && sim(sGerEvS2230) ? 0 : 1;
}

bool fSomenteLeitura(int iESocial, int iStatus)
{
    return iESocial == 3 || iStatus > 0;
}

QStringList fValidaAfastamento(const DadosValidacao& d)
{
    // The empty required fields head the list, ahead of the rule checks.
    QStringList itens = d.camposVazios;
    const QString cod = d.codMotivo.trimmed();
    if (!d.retificacao && cod == QLatin1String("21") && d.observacao.trimmed().isEmpty())
        itens << QStringLiteral("- Observação é obrigatório se {codMotAfast} = [21]");
    const auto certificado = [&] {
        if ((cod == QLatin1String("01") || cod == QLatin1String("03") || cod == QLatin1String("35"))
            && d.certificados == 0)
            itens << QStringLiteral(
                "- Informações Relativas ao Atestado Médico é obrigatório se {codMotAfast} = [01,03,35]");
    };
    const auto futuro = [&] {
        if (d.inicio.isValid() && d.hoje.isValid() && d.inicio > d.hoje)
            itens << QStringLiteral("- A data do afastamento não pode ser maior que a data do sistema");
    };
    // The absence lists the certificate before the date; the rectification
    // the date first.
    if (d.retificacao) {
        futuro();
        certificado();
        // Equal dates pass: a rectification may start on the same day as the absence it replaces.
        if (d.inicio.isValid() && d.inicioAnterior.isValid() && d.inicio < d.inicioAnterior)
            itens << QStringLiteral("- A data da retificação não pode ser menor que a data do afastamento anterior");
    } else {
        certificado();
        futuro();
    }
    return itens;
}

std::optional<QString> fErroTermino(const QDate& inicio, const QDate& termino, const QDate& hoje)
{
    // Both limits are inclusive, so an absence that starts and ends today is accepted.
    if (inicio.isValid() && inicio > termino)
        return QStringLiteral("A data do término não pode ser menor que a data do afastamento.");
    if (hoje.isValid() && termino > hoje)
        return QStringLiteral("A data do término não pode ser maior que a data do sistema.");
    return std::nullopt;
}

MotivoRetificacao fMotivoRetificacao(int iID_MotAfastAberto)
{
    if (iID_MotAfastAberto == 1)
        return {2, QStringLiteral("03"), QStringLiteral("Acidente/Doença não relacionada ao trabalho")};
    // Every id but 1 lands here; fPodeRetificar admits only 1 and 2, which makes this a swap
    // between the two.
    return {1, QStringLiteral("01"), QStringLiteral("Acidente/Doença do trabalho")};
}

int fRegOrigem(int iTpRegistroAnt, int iID_Anterior, int iID_RegOrigemAnt)
{
    // Copying the origin keeps the whole chain on its first row: if 11 rectifies initial absence
    // 10, and 12 then rectifies 11, both get 10.
    return iTpRegistroAnt == 1 ? iID_Anterior : iID_RegOrigemAnt;
}

bool fPodeRetificar(int iStatus, int iID_MotAfast)
{
    return iStatus == 0 && (iID_MotAfast == 1 || iID_MotAfast == 2);
}

bool fProcessoAberto(bool bEditavel, int iOrigRetif)
{
    return bEditavel && iOrigRetif > 1;
}

QString fRotuloNumeroProcesso(int iTpProc)
{
    return iTpProc == 3 ? QStringLiteral("Número de Benefício(NB)INSS") : QStringLiteral("Número do Processo Judicial");
}

ObrigatoriosAtestado fObrigatoriosAtestado(int iASO_Externo)
{
    const bool externo = iASO_Externo == 0;
    // Positional, in the struct's order: nmEmit, nrOc, ufOC, idMedico.
    return {externo, externo, externo, !externo};
}

QString fPerguntaNTEP(const QString& sCodigo, const QString& sDescricao, const QString& sCnae, const QString& sCat1,
                      const QString& sCat2)
{
    const QString cnae = clinic::fCNAEFormatado(sCnae);
    // Joined with + rather than arg(), so a percent sign in the description stays literal.
    return QStringLiteral("Essa Doença \"") + sCodigo + QStringLiteral(" - ") + sDescricao
           + QStringLiteral("\" tem Nexo Causal com o CNAE do Estabelecimento (") + cnae
           + QStringLiteral("), conforme o intervalo da CID-10 (") + sCat1 + QStringLiteral(" - ") + sCat2
           + QStringLiteral(") do NTEP. Deseja realmente prosseguir?");
}

QString fTextoNexo(const QVariant& nexo)
{
    return !nexo.isNull() && nexo.toString() == QLatin1String("0") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString fComandoEvento(const ValoresComando& v)
{
    // The eighth value is a fixed 0, so %8 and %9 fill the ninth and tenth places. Company 1,
    // client 2, place 3, employee 4, record 50 and user 7 with the defaults give
    // "e1;2;3;4;2230;1;50;0;7;;", where the empty receipt still gets its closing semicolon.
    return QStringLiteral("e%1;%2;%3;%4;%5;%6;%7;0;%8;%9;")
        .arg(v.empresa)
        .arg(v.cliente)
        .arg(v.local)
        .arg(v.funcionario)
        .arg(v.codEvento)
        .arg(v.tipo)
        .arg(v.registro)
        .arg(v.usuCad)
        .arg(v.recibo);
}

} // namespace vemo::employees
