/*
 * Holds the decisions made when an attendance is opened: whether it may go on, which forms it
 * uses, its derived row values and the command text sent with it. fVerificaConfirmacao runs first
 * in that flow and fills a result whose occupation pair, map and contract company serve the row
 * and the command. Data already known comes in DadosConfirmacao, while server reads and the
 * question are callbacks, invoked only when their check is reached. Nothing is kept between calls,
 * so the order of the checks is what decides which message the user sees.
 */
#include "UAbrirAtendimentoRegras.h"

#include <QStringList>

namespace vemo::clinic {

namespace {

// Yes/no columns compared with this use "0" for yes, so an empty or absent value counts as no: not
// deceased, not blocked, not on leave.
const QString kZero = QStringLiteral("0");

// Copies the result gathered so far, so a later refusal still carries the occupation pair and map
// already found; without r the defaults remain ("0;0", null map, company 0).
ResultadoConfirmacao recusa(const QString& sMensagem, const ResultadoConfirmacao& r = {})
{
    ResultadoConfirmacao out = r;
    out.tipo = ResultadoConfirmacao::Recusa;
    out.mensagem = sMensagem;
    return out;
}

} // namespace

bool fBloqueioInadimplencia(std::optional<int> diasAtraso, int iDiasBloqCli)
{
    if (!diasAtraso)
        return false;
    // Both comparisons are strict: with 5 grace days, 5 days overdue passes and 6 blocks; with 0
    // grace days, 1 passes and 2 blocks.
    return iDiasBloqCli > 0 ? *diasAtraso > iDiasBloqCli : *diasAtraso > 1;
}

ResultadoConfirmacao fVerificaConfirmacao(const DadosConfirmacao& d, const LeiturasConfirmacao& l)
{
    ResultadoConfirmacao r;
    const StatusFuncionario& s = d.status;

    // Deceased.
    if (s.existe && s.obito == kZero)
        return recusa(QStringLiteral("Funcionário falecido."));

    // An occupation registered before the risk map was ready.
    if (d.fonteOcupacao && d.tipoExame < teComplementares && d.ocupacao.idMapRisco.isNull()) {
        // A site (idLocal above 0) is judged by its own map and the head office by the client's;
        // when that map is null the whole step is skipped and the pair stays "0;0".
        const QVariant mapa = d.ocupacao.idLocal > 0 ? d.ocupacao.idMapRiscoSub : d.mapaCliente;
        if (!mapa.isNull()) {
            const QString cargo = l.cargoNoMapa(mapa.toInt());
            if (cargo.isEmpty())
                return recusa(QStringLiteral(
                    "O funcionário encontra-se em um ambiente de trabalho inexistente dentro do PCMSO. Provavelmente "
                    "ela foi inserida no Registro de Admissão antes que o PCMSO estivesse disponível. Se for esse o "
                    "caso, para prosseguir, é necessário corrigir a ocupação. Qualquer dúvida, entre em contato com o "
                    "Suporte Técnico."));
            // Reached only when the position exists in the map; answering No ends with Desistiu
            // and no message, so the caller has nothing to show.
            if (!l.pergunta(QStringLiteral(
                    "Provavelmente este ambiente de trabalho foi inserido no Registros de Admissões antes que o PCMSO "
                    "estivesse disponível. Neste caso, as informações sobre Histórico de Exposições de Riscos poderão "
                    "estar incompletas. Deseja realmente prosseguir?"))) {
                r.tipo = ResultadoConfirmacao::Desistiu;
                return r;
            }
            if (s.idAdmissao.isNull() || d.ocupacao.idOcupacao.isNull())
                return recusa(QStringLiteral("O sistema não conseguiu encontrar o ID_Admissao ou ID_Ocupacao. Para "
                                             "mais informação, consulte o Suporte Técnico."));
            // Admission 12 and occupation 34 give "12;34", one string that fills two positions of
            // the command; hence both ids are required just above.
            r.parOcupacao = s.idAdmissao.toString() + u';' + d.ocupacao.idOcupacao.toString();
            r.mapaOcupacao = mapa;
        }
    }

    // Blocked company, or the partner of a partner attendance.
    if (d.bloqueado == kZero || (d.atendimento == raParceiro && d.bloqueadoParceiro == kZero))
        return recusa(QStringLiteral("Empresa bloqueada. Para mais informações, consulte o departamento "
                                     "administrativo financeiro."),
                      r);

    // Walk-in (and partner) attendances skip the rest.
    if (d.atendimento != raContrato)
        return r;

    // The setting is tested first, so the overdue days are not read from the server unless
    // automatic blocking is on.
    if (d.bloqCliInadimpl == kZero && fBloqueioInadimplencia(l.diasAtraso(), d.diasBloqCli))
        return recusa(QStringLiteral("Bloqueio automático da Empresa. Para mais informações, consulte o "
                                     "departamento administrativo financeiro."),
                      r);

    // The employee's status.
    if (d.tipoExame < teMonitoracao) {
        if (s.existe) {
            if (s.afastado == kZero)
                return recusa(QStringLiteral("Empregado encontra-se afastado. Feche o seu registro de afastamento "
                                             "para prosseguir."),
                              r);
            if (d.tipoExame == teDemissional && s.idEstabilidade > 0)
                return recusa(QStringLiteral("Funcionário encontra-se dentro do período de estabilidade "
                                             "empregatícia, podendo ser demitido apenas por justa causa. Para "
                                             "demiti-lo, deve-se autorizar o exame demissional."),
                              r);
        }
        // Stands outside the s.existe test on purpose of coverage: an employee without admission
        // is also checked for an open attendance. Kinds 7 and 8 skip this block, but 7 still goes
        // through the contract checks below.
        const QString aberto = l.atendimentoAberto();
        if (!aberto.isEmpty()) {
            r.tipo = ResultadoConfirmacao::AtendimentoAberto;
            r.mensagem = QStringLiteral("Existe atendimento em aberto. Atendimento nº: ") + aberto;
            return r;
        }
    }

    // Site and contract.
    if (d.tipoExame < teComplementares) {
        // Only an active admission with a real id can already have its admissional exam; a null
        // idAdmissao converts to 0 and skips the read.
        if (d.tipoExame == teAdmissional && s.admissaoAtiva() && s.idAdmissao.toInt() > 0) {
            const QString outro = l.atendimentoDaAdmissao(s.idAdmissao.toInt());
            if (!outro.isEmpty())
                return recusa(QStringLiteral("Já existe um exame admissional neste registro de admissão. "
                                             "Atendimento nº: ")
                                  + outro,
                              r);
        }
        if (d.tipoExame == teMudancaFuncao && l.mesmoLugar())
            return recusa(QStringLiteral("Não é possível realizar um exame de Mudança de Função para o mesmo "
                                         "ambiente de trabalho e cargo dentro do mesmo estabelecimento."),
                          r);
        const bool local = d.idLocal > 0;
        // A contract id below 1 is refused before any read; the site's contract is used for a site
        // and the client's for the head office, with no fallback from one to the other.
        if ((local ? d.contratoLocal : d.contratoCliente) < 1)
            return recusa(QStringLiteral("Estabelecimento sem contrato comercial."), r);
        const ContratoLido c = local ? l.contratoLocal() : l.contratoCliente();
        // An empty status, meaning no contract row was found, is refused here together with the
        // cancelled ones.
        if (c.status != kZero)
            return recusa(QStringLiteral("Estabelecimento sem contrato comercial ou cancelado."), r);
        // The last day still counts: a contract ending today passes, and one with no end date
        // (invalid QDate) never expires.
        if (c.fim.isValid() && c.fim < d.hoje)
            return recusa(QStringLiteral("Contrato comercial do estabelecimento vencido."), r);
        // Set only on this path, so walk-in, partner and complementary attendances return with
        // company 0.
        r.empresaContrato = c.idEmpresa;
    }
    return r;
}

int fOrdExame(int iTipoExame)
{
    return iTipoExame == teAdmissional ? 1 : 2;
}

int fLotaNova(int iTipoExame, const QVariant& idAdmissaoLinha)
{
    if (iTipoExame == teMudancaFuncao)
        return 0;
    // An admissional whose row already has an admission falls through to 1, whereas a change of
    // function gives 0 whatever the admission.
    if (iTipoExame == teAdmissional && idAdmissaoLinha.isNull())
        return 0;
    return 1;
}

int fESocialAtendimento(const QString& sGerEveSocial, const QString& sESocialCliente)
{
    return sGerEveSocial == kZero && sESocialCliente == kZero ? 0 : 1;
}

FormulariosEscolhidos fEscolheFormularios(const FormulariosFonte& Fonte, const FormulariosFonte& Empresa)
{
    FormulariosEscolhidos e;
    // Each form picks its source separately: a site with tipoProntuario 1 and tipoASO 0 supplies
    // its own record form while the ASO comes from the company. An anamnesis always follows the
    // source of its form, so the two cannot be mixed.
    const FormulariosFonte& pront = Fonte.tipoProntuario != 0 ? Fonte : Empresa;
    const FormulariosFonte& exFis = Fonte.tipoExFisico != 0 ? Fonte : Empresa;
    const FormulariosFonte& aso = Fonte.tipoASO != 0 ? Fonte : Empresa;
    e.idFrmProntuario = pront.idFrmProntuario;
    e.idAnamProntuario = pront.idAnamProntuario;
    e.idFrmExFisico = exFis.idFrmExFisico;
    e.idAnamExFisico = exFis.idAnamExFisico;
    e.idFrmASO = aso.idFrmASO;
    return e;
}

QString fComandoAbertura(const ComandoAbertura& c)
{
    QStringList v;
    // Values are identified by position alone, so this order is a contract with whoever reads the
    // command: 14 values here, 2 in parOcupacao and 10 in the last loop make the 26. A null still
    // adds an empty entry, as in "1;;3;", to keep later values in place.
    for (const QVariant* p : {&c.idEmpresa, &c.tipoExame, &c.semExameMedico, &c.idUnidAtend, &c.idFuncionario,
                              &c.statusAdmissao, &c.idAtendimento, &c.idAnamProntuario, &c.idFrmProntuario,
                              &c.idAnamExFisico, &c.idCliente, &c.idLocal, &c.idContrato, &c.idMapRisco})
        v << fTextoComando(*p);
    v << c.parOcupacao; // two values
    for (const QVariant* p : {&c.idLotacao, &c.idCargo, &c.atendimento, &c.eSocial, &c.ordExame, &c.origem, &c.app,
                              &c.valExCompl, &c.valDemReint, &c.idUsuario})
        v << fTextoComando(*p);
    return QStringLiteral("I") + v.join(u';') + u';';
}

QString fTextoComando(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    // Dates are formatted before the general toString, which would write them in ISO form; a
    // date-time loses its time of day.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

} // namespace vemo::clinic
