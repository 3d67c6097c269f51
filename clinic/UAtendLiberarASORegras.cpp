/*
 * Decides what the release and dismissal dialog shows, asks and sends, without touching the screen
 * or the database. For the eSocial check, fEscolheConsultaEventos picks a query from the
 * attendance's data, fSQLEventos builds it with its values, and fDecideEventos turns the rows read
 * into warning lines and a result code. The last two each repeat the choice, so both must get the
 * same DadosEventos. The column aliases in the SQL are also the names the decision looks up, so
 * they change together.
 */
#include "UAtendLiberarASORegras.h"

#include "UAbrirAtendimentoRegras.h"

namespace vemo::clinic {

namespace {

// Stands for a column that is absent or NULL. It keeps a missing situation or status apart from a
// stored 0.
constexpr int kLiberacaoSemValor = -9999;

// Not the opposite of vazioLiberacao: a stored 0 is neither a usable id nor empty, and the choice
// of query depends on that difference.
bool idLiberacao(const QVariant& v)
{
    return v.isValid() && !v.isNull() && v.toInt() > 0;
}

bool vazioLiberacao(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A column of the row read, whatever the case the server gave its name.
QVariant colunaEventos(const QVariantMap& linha, const QString& sNome)
{
    // QVariantMap keys are case-sensitive, so the names are compared one by one instead of being
    // looked up directly.
    for (auto it = linha.begin(); it != linha.end(); ++it)
        if (it.key().compare(sNome, Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

int inteiroEventos(const QVariantMap& linha, const QString& sNome)
{
    const QVariant v = colunaEventos(linha, sNome);
    return vazioLiberacao(v) ? kLiberacaoSemValor : v.toInt();
}

} // namespace

// --- The release command ---------------------------------------------------------------------------------

QString fComandoLiberacao(const ComandoLiberacao& c)
{
    // An empty text means there is no command to send. Past this point c.atendimento is known to
    // be "0".
    if (c.resultado != 0 || c.atendimento != QStringLiteral("0"))
        return QString();
    // These ten values open every command; the operation then decides the tail. A release adds the
    // dismissal date for a teDemissional exam or six values for another kind, a dismissal adds its
    // date, and the remaining modes add nothing.
    QList<QVariant> v{c.idEmpresa,     c.idCliente,     c.idLocal,    c.idAtendimento, c.idUsuario,
                      c.codigoEventos, c.idFuncionario, c.idAdmissao, c.idOcupacao,    c.lotaNova};
    if (c.operacao == mlLiberar) {
        if (c.tipoExame == teDemissional)
            v << c.dtaDemissao;
        else
            v << c.dtaInicio << c.idMapRisco << c.idLotacao << c.idCargo << c.idMedCoord << c.atendimento;
    } else if (c.operacao == mlDesligar) {
        v << c.dtaDemissao;
    }
    // The exam kind and the operation run together with no separator before the values, so kind 3
    // with operation 2 starts the text with "32".
    QString s = QString::number(c.tipoExame) + QString::number(c.operacao);
    for (const QVariant& valor : v)
        s += fTextoComando(valor) + u';';
    return s;
}

// --- The release's checks ---------------------------------------------------------------------------------------

RecusaLiberacao fVerificaDesligamento(const QDate& dtaDemissao)
{
    // A default QDate is invalid, so a date left blank is refused here. The refusal names the
    // control concerned, and an empty result means the check passed.
    if (!dtaDemissao.isValid())
        return {QStringLiteral("É obrigatório o preenchimento da data de desligamento."), ControleLiberacao::DtaDemissao};
    return {};
}

QString fPerguntaLiberacao(int iModo)
{
    switch (iModo) {
    case mlLiberar:
        return QStringLiteral("Deseja realmente liberar o atestado?");
    case mlExcluirAtestado:
        return QStringLiteral("Deseja realmente excluir a data do atestado?");
    case mlDesligar:
        return QStringLiteral("Deseja realmente desligar este funcionário da empresa?");
    // Catches mlExcluirDesligamento and any unlisted mode, while the default of fTituloLiberacao
    // is the release title. A new mode therefore needs its own case in both.
    default:
        return QStringLiteral("Deseja realmente excluir a data de desliamento do funcionário?");
    }
}

QString fTituloLiberacao(int iModo)
{
    switch (iModo) {
    case mlExcluirAtestado:
        return QStringLiteral("Vemo® q5 - Excluir Data Atestado");
    case mlDesligar:
        return QStringLiteral("Vemo® q5 - Desligar Funcionário");
    case mlExcluirDesligamento:
        return QStringLiteral("Vemo® q5 - Excluir Data Desligamento");
    default:
        return QStringLiteral("Vemo® q5 - Liberar Atestado");
    }
}

bool fMostraDemissao(int iModo, int iTipoExame, int iStatus)
{
    if (iTipoExame == teDemissional)
        return true;
    // Outside a teDemissional exam the dismissal date belongs only to the two dismissal modes,
    // with status 1 and a kind that is neither return to work nor monitoring.
    return (iModo == mlDesligar || iModo == mlExcluirDesligamento) && iStatus == 1 && iTipoExame != teRetornoTrabalho
           && iTipoExame != teMonitoracao;
}

bool fHabilitaDemissao(int iModo, int iStatus)
{
    // Read together with fMostraDemissao: at status 1, mlExcluirDesligamento shows the date but
    // leaves it disabled, while mlDesligar lets it be typed.
    return iModo == mlDesligar || iStatus == 0;
}

int fStatusEventos(int iModo)
{
    // Taken as the iStatus of fDecideEventos, -1 counts event statuses 0 to 3 as open, while 1
    // counts only 2 and 3.
    return iModo == mlDesligar ? -1 : 1;
}

// --- The eSocial check ---------------------------------------------------------------------------------------------

ConsultaEventos fEscolheConsultaEventos(const DadosEventos& d)
{
    // The setting follows the yes/no convention in which "0" is yes, so any other value skips the
    // check.
    if (d.eSocial != QStringLiteral("0"))
        return ConsultaEventos::Nenhuma;
    // The attendance has no event of its own yet, so the employee's pending events are searched.
    // For teComplementares the event that matters is the S-2221, and only with a toxicological
    // exam; for kinds below it, the S-2220.
    if ((d.toxicologico && d.tipoExame == teComplementares && vazioLiberacao(d.idEvS2221))
        || (d.tipoExame < teComplementares && vazioLiberacao(d.idEvS2220)))
        return ConsultaEventos::Pendentes;
    // The detailed query starts from the S-2220 row, so without a positive id there is nothing to
    // read.
    if (d.tipoExame == teComplementares || !idLiberacao(d.idEvS2220))
        return ConsultaEventos::Nenhuma;
    return ConsultaEventos::DoAtendimento;
}

ComandoSQL fSQLEventos(const DadosEventos& d)
{
    ComandoSQL c;
    switch (fEscolheConsultaEventos(d)) {
    case ConsultaEventos::Nenhuma:
        // The command goes back with no SQL, meaning there is nothing to run.
        return c;
    case ConsultaEventos::Pendentes:
        // Grouping by code gives at most one row for each of the three events. Situacao 1 with
        // Status below 4 matches the upper limit that fDecideEventos uses for an open event.
        c.sql = QStringLiteral("SELECT codEvento, MAX(ID_EveSocial) AS ID_EveSocial FROM eSocial_Eventos"
                               " WHERE ID_Cliente = :ID_Cliente AND ID_Funcionario = :ID_Funcionario"
                               " AND codEvento IN (2220, 2221, 2240) AND (Situacao = 1 AND Status < 4)"
                               " GROUP BY codEvento ORDER BY codEvento");
        c.valores = {{QStringLiteral("ID_Cliente"), d.idCliente}, {QStringLiteral("ID_Funcionario"), d.idFuncionario}};
        return c;
    case ConsultaEventos::DoAtendimento:
        break;
    }
    const bool mudanca = d.tipoExame == teMudancaFuncao;
    // The S-2221's columns whenever the attendance has one, with or without
    // the toxicological exam: its readiness is read from them.
    const bool s2221 = idLiberacao(d.idEvS2221);
    // The suffix of each alias (S2220, S2240, S2240M, S2221) is what fDecideEventos appends to
    // "Situacao" and "Status" to find the columns.
    QString s = QStringLiteral("SELECT EV20.tpOperacao AS pOperacaoS2220, EV20.Situacao AS SituacaoS2220,"
                               " EV20.Status AS StatusS2220, EV40.ID_EveSocial AS ID_EvS2240,"
                               " EV40.tpOperacao AS tpOperacaoS2240, EV40.Situacao AS SituacaoS2240,"
                               " EV40.Status AS StatusS2240");
    if (mudanca)
        s += QStringLiteral(", EV40M.ID_EveSocial AS ID_EvS2240M, EV40M.tpOperacao AS tpOperacaoS2240M,"
                            " EV40M.Situacao AS SituacaoS2240M, EV40M.Status AS StatusS2240M");
    if (s2221)
        s += QStringLiteral(", EV21.tpOperacao AS pOperacaoS2221, EV21.Situacao AS SituacaoS2221,"
                            " EV21.Status AS StatusS2221");
    // Left joins keep the S-2220 row even when the occupation or another event is missing; the
    // missing columns come back NULL. EV40 is joined after FL because it takes its id from FL.
    s += QStringLiteral(", FL.ID_Ocupacao, FL.S2240, FL.ID_RespAmbPPP, FLAd.Ativ_Lev FROM eSocial_Eventos EV20"
                        " LEFT JOIN Func_Lotacoes FL ON FL.ID_Admissao = :ID_Admissao AND FL.ID_Ocupacao = :ID_Ocupacao"
                        " LEFT JOIN Func_LotacoesAd FLAd ON FLAd.ID_Ocupacao = FL.ID_Ocupacao");
    if (s2221)
        s += QStringLiteral(" LEFT JOIN eSocial_Eventos EV21 ON EV21.ID_EveSocial = :ID_EvS2221");
    s += QStringLiteral(" LEFT JOIN eSocial_Eventos EV40 ON EV40.ID_EveSocial = FL.ID_EvS2240");
    // The previous occupation: the one whose S-2240 this attendance ended,
    // among the employee's events (the index on client and employee).
    if (mudanca)
        s += QStringLiteral(" LEFT JOIN Func_Lotacoes FLM ON FLM.ID_Admissao = :ID_Admissao AND FLM.ID_Ocupacao ="
                            " (SELECT MAX(EM.ID_Registro) FROM eSocial_Eventos EM WHERE EM.ID_Cliente = :ID_Cliente"
                            " AND EM.ID_Funcionario = :ID_Funcionario AND EM.codEvento = 2240"
                            " AND EM.ID_Registro <> :ID_Ocupacao AND EM.ID_RegFilho = :ID_Atendimento"
                            " AND EM.tpOperacao = 3)"
                            " LEFT JOIN eSocial_Eventos EV40M ON EV40M.ID_EveSocial = FLM.ID_EvS2240");
    s += QStringLiteral(" WHERE EV20.ID_EveSocial = :ID_EvS2220");
    c.sql = s;
    // An empty id binds NULL: it matches no row.
    const auto id = [](const QVariant& v) { return vazioLiberacao(v) ? QVariant() : v; };
    // Only the parameters named in the text are bound: these three appear in every form of this
    // query, the others only with the S-2221 or the change of function.
    c.valores = {{QStringLiteral("ID_Admissao"), id(d.idAdmissao)},
                 {QStringLiteral("ID_Ocupacao"), id(d.idOcupacao)},
                 {QStringLiteral("ID_EvS2220"), id(d.idEvS2220)}};
    if (s2221)
        c.valores.insert(QStringLiteral("ID_EvS2221"), d.idEvS2221);
    if (mudanca) {
        c.valores.insert(QStringLiteral("ID_Atendimento"), id(d.idAtendimento));
        c.valores.insert(QStringLiteral("ID_Cliente"), id(d.idCliente));
        c.valores.insert(QStringLiteral("ID_Funcionario"), id(d.idFuncionario));
    }
    return c;
}

DecisaoEventos fDecideEventos(const DadosEventos& d, int iStatus, const QList<QVariantMap>& linhas)
{
    DecisaoEventos r;
    // No query means no lines and an untouched result.
    const ConsultaEventos consulta = fEscolheConsultaEventos(d);
    if (consulta == ConsultaEventos::Nenhuma)
        return r;
    QStringList& l = r.linhas;
    bool soOcupacao = false;
    if (consulta == ConsultaEventos::Pendentes) {
        QList<int> codigos;
        for (const QVariantMap& linha : linhas)
            codigos << inteiroEventos(linha, QStringLiteral("codEvento"));
        // Walking the fixed list rather than the rows names each code once and in this order,
        // whatever order the rows came in.
        for (int codigo : {2220, 2221, 2240})
            if (codigos.contains(codigo))
                l << QStringLiteral(" S-%1").arg(codigo);
    } else {
        // With no row read, an empty map makes every lookup below answer kLiberacaoSemValor, so no
        // event counts as open.
        const QVariantMap linha = linhas.isEmpty() ? QVariantMap() : linhas.first();
        const auto situacao = [&](const char* sufixo) { return inteiroEventos(linha, QStringLiteral("Situacao") + QLatin1String(sufixo)); };
        const auto aberto = [&](const char* sufixo) {
            const int st = inteiroEventos(linha, QStringLiteral("Status") + QLatin1String(sufixo));
            // An event is open in situation 1 with a status above iStatus and below 4. With
            // iStatus 1, status 2 is listed, while 1 and 4 are not.
            return situacao(sufixo) == 1 && st != kLiberacaoSemValor && iStatus < st && st < 4;
        };
        const bool mudanca = d.tipoExame == teMudancaFuncao;
        const bool comS2221 = idLiberacao(d.idEvS2221);
        if (aberto("S2220"))
            l << QStringLiteral(" S-2220");
        // The query brings the S-2221 whenever the attendance has one, but it is listed as open
        // only when there is a toxicological exam.
        if (d.toxicologico && comS2221 && aberto("S2221"))
            l << QStringLiteral(" S-2221");
        if (aberto("S2240"))
            l << QStringLiteral(" S-2240 gerado a partir deste atendimento");
        if (mudanca && aberto("S2240M"))
            l << QStringLiteral(" S-2240 ocupação anterior finalizada");

        // The occupation's fields its S-2240 needs.
        if (!vazioLiberacao(colunaEventos(linha, QStringLiteral("ID_Ocupacao"))) && inteiroEventos(linha, QStringLiteral("S2240")) >= 2) {
            // -1 records that no open event was listed before this block, which decides between a
            // message about the occupation alone and one appended to the events.
            const int inicio = l.isEmpty() ? -1 : int(l.size());
            QStringList faltam;
            if (vazioLiberacao(colunaEventos(linha, QStringLiteral("ID_RespAmbPPP"))))
                faltam << QStringLiteral("- Responsável pelos Registros Ambientais");
            // The text test treats a NULL and an empty description alike.
            if (colunaEventos(linha, QStringLiteral("Ativ_Lev")).toString().isEmpty())
                faltam << QStringLiteral("- Descrição da Atividade");
            if (!faltam.isEmpty()) {
                if (inicio < 0) {
                    soOcupacao = true;
                } else {
                    // A blank line separates the open events from the occupation's missing fields.
                    l << QString();
                }
                l << QStringLiteral("Preencha os campos obrigatórios na Ocupação:") << faltam;
            }
        }

        // The result code. A toxicological exam without its S-2221 has no
        // S-2221 ready: the situation of a missing event is no situation.
        const int s20 = situacao("S2220");
        const int s21 = situacao("S2221");
        const int s40 = situacao("S2240");
        const int s40m = situacao("S2240M");
        // The S-2221 is ready when none is expected, with no toxicological exam and no event id,
        // or when its situation is 1.
        const bool pronto21 = (!d.toxicologico && vazioLiberacao(d.idEvS2221)) || s21 == 1;
        // Result "2" needs the S-2220 in situation 1 and the S-2221 ready. Monitoring ignores the
        // S-2240, a change of function needs both the current and the previous one in situation 1,
        // and another kind accepts an S-2240 that is missing or in situation 1.
        if (d.tipoExame == teMonitoracao && s20 == 1 && pronto21)
            r.resultado = QStringLiteral("2");
        else if (mudanca && s20 == 1 && s40 == 1 && s40m == 1 && pronto21)
            r.resultado = QStringLiteral("2");
        else if (!mudanca && s20 == 1 && (s40 == kLiberacaoSemValor || s40 == 1) && pronto21)
            r.resultado = QStringLiteral("2");
        else {
            // Otherwise the code strings together the events in situation 2: an S-2220 and the
            // current S-2240 both at 2 give "S2220AS2240". The prefixes A and M tell the current
            // S-2240 from the previous occupation's.
            if (s20 == 2)
                r.resultado = QStringLiteral("S2220");
            if (comS2221 && s21 == 2)
                r.resultado += QStringLiteral("S2221");
            if (s40 == 2)
                r.resultado += QStringLiteral("AS2240");
            if (mudanca && s40m == 2)
                r.resultado += QStringLiteral("MS2240");
        }
    }
    // The heading goes in last because the tests above take an empty list to mean no open event.
    // It is left out when only the occupation's fields are missing, since it speaks of open
    // events.
    if (!l.isEmpty() && !soOcupacao)
        l.prepend(QStringLiteral("Existe(m) evento(s) do eSocial em aberto:"));
    return r;
}

} // namespace vemo::clinic
