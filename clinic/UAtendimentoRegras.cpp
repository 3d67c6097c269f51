/*
 * Holds the decision rules of the attendance screens as free functions that take plain values and
 * return flags, a text, a mode or an SQL string, without touching a form or running a query. They
 * keep no state between calls, so their order is free. Two build on others here: the module text
 * takes its names from the exam type list, and the header query takes its unit name expression
 * from fNomeUnidadeSQL. From the closing check and the sent-event notice, an empty text means
 * there is nothing to tell the user.
 */
#include "UAtendimentoRegras.h"

#include <QStringList>

namespace vemo::clinic {

// The result is indexed by the ab constants and starts all false, so a tab added to them stays
// hidden until it is set here. Type 8 loses the occupational tabs but can keep the referral
// guides; type 9 loses those too, while procedures still follow their own right.
QList<bool> fAbasVisiveis(int iTipoExame, const DireitosAbas& d, const QString& sProntAnexo, bool bNovo)
{
    QList<bool> v(abTotal, false);
    const bool ocupacional = iTipoExame <= 7;
    v[abProntuario] = ocupacional && d.prontuario;
    v[abExFisico] = ocupacional && d.exFisico;
    v[abRiscos] = ocupacional && d.riscos;
    v[abProcedimentos] = d.procedimentos;
    v[abGuiaEnc] = iTipoExame <= 8 && d.guias;
    v[abDoencasDiag] = ocupacional && d.doencas;
    v[abAnotacoes] = ocupacional && d.anotacoes;
    v[abASO] = ocupacional && d.aso;
    v[abReceituario] = ocupacional && d.receituario;
    v[abComplementos] = true;
    v[abProntAnexo] = sProntAnexo != QStringLiteral("0");
    v[abESocial] = !bNovo;
    return v;
}

// The first failing check decides the message, so the user sees one reason at a time. A single 0
// among the results is enough to refuse, as in {1, 0, 2}; a closing date equal to today passes.
QString fRecusaFechamento(const QList<int>& resultados, const QDate& fechamento, const QDate& hoje)
{
    if (resultados.isEmpty())
        return QStringLiteral("É obrigatório informar o(s) procedimento(s) realizado(s).");
    if (resultados.contains(0))
        return QStringLiteral("Existe(m) procedimento(s) sem resultado.");
    if (fechamento > hoje)
        return QStringLiteral("A data do fechamento não pode ser maior que a data atual.");
    return QString();
}

QString fNumeroAtendimento(qint64 iID)
{
    // Pads with zeros to ten digits, so 42 becomes "nº 0000000042"; a longer number is not cut.
    return QStringLiteral("nº ") + QStringLiteral("%1").arg(iID, 10, 10, QLatin1Char('0'));
}

QStringList fItensTipoExame()
{
    return {QStringLiteral("Admissional"),         QStringLiteral("Periódico"),   QStringLiteral("Retorno ao Trabalho"),
            QStringLiteral("Mudança de Função"),   QStringLiteral("Demissional"), QStringLiteral("Monitoração Pontual"),
            QStringLiteral("Complementares")};
}

QString fTextoModulo(int iTipoExame, int iAtendimento)
{
    const QStringList itens = fItensTipoExame();
    // Exam types start at 2 while the list starts at 0: type 2 gives "Admissional" and type 8
    // gives "Complementares". Types outside 2 to 8 give an empty name, and the lower bound is
    // tested first so that at() never gets a negative index.
    QString t = iTipoExame >= 2 && iTipoExame - 2 < itens.size() ? itens.at(iTipoExame - 2) : QString();
    if (iAtendimento == 1)
        t += QStringLiteral(" (Avulso)");
    else if (iAtendimento == 2)
        t += QStringLiteral(" (Parceiro)");
    return t;
}

QString fTipoSanguineoTexto(int iIndice)
{
    static const char* const tipos[] = {"N/A", "A+", "A-", "B+", "B-", "O", "O-", "AB+", "AB-"};
    // The bound 9 is the length of the table above and must change with it. Index 0 gives "N/A",
    // whereas an index out of range gives an empty text.
    return iIndice >= 0 && iIndice < 9 ? QString::fromLatin1(tipos[iIndice]) : QString();
}

QString fSexoTexto(int iTag)
{
    return iTag == 1 ? QStringLiteral("Feminino") : QStringLiteral("Masculino");
}

bool fLiberarHabilitado(bool bDireito, int iTipoExame, bool bUltimo, bool bTemDemissao)
{
    // Type 7 needs just the right. Type 6 must also be the last attendance, and the other types
    // must in addition have no dismissal: with bUltimo and bTemDemissao both true, type 6 is
    // enabled and type 2 is not.
    return bDireito && (iTipoExame == 7 || (bUltimo && (iTipoExame == 6 || !bTemDemissao)));
}

bool fDesligarHabilitado(bool bDireito, int iTipoExame, bool bUltimo, int iStatusMostrado)
{
    return bDireito && (iTipoExame == 2 || iTipoExame == 3 || iTipoExame == 5) && bUltimo && iStatusMostrado == 1;
}

// The mode hangs on the exact caption, so rewording one of these captions elsewhere without
// changing it here makes the call fall through to 3.
int fModoLiberacao(const QString& sCaption)
{
    if (sCaption == QStringLiteral("Liberar Atestado"))
        return 0;
    if (sCaption == QStringLiteral("Excluir Data Atestado"))
        return 1;
    if (sCaption == QStringLiteral("Desligar Funcionário"))
        return 2;
    return 3;
}

BotoesEvento fBotoesEvento(const QString& sGerEveSocial, const QString& sESocialCliente, int iStatus, bool bAberto,
                           bool bTemLinhas)
{
    BotoesEvento b;
    b.incluir = sGerEveSocial == QStringLiteral("0") && sESocialCliente == QStringLiteral("0") && iStatus == 1 && bAberto;
    // Editing needs everything that including needs plus at least one row, so it is never enabled
    // alone.
    b.editar = b.incluir && bTemLinhas;
    return b;
}

QString fAvisoEventoEnviado(int iCodEvento, int iStatus, const QDateTime& dFinAtend, const EventoAtendimento& ev)
{
    // A notice needs an existing event with situation 1, status 4 or higher and an operation other
    // than 4; everything else ends here with an empty text.
    if (!ev.existe || ev.situacao != 1 || ev.status < 4 || ev.operacao == 4)
        return {};
    if (iStatus == 0)
        return QStringLiteral("O evento S-%1 deste atendimento já foi enviado ao eSocial e o atendimento foi reaberto."
                              " Depois de liberar o atestado novamente, inclua a retificação do evento ou a sua"
                              " exclusão (S-3000).")
            .arg(iCodEvento);
    // With a status other than 0 the times decide: an event recorded at 10:00 and an attendance
    // finished at 11:00 give the notice, while one finished at 10:00 or earlier gives none. Both
    // times must be valid for the comparison to count.
    if (dFinAtend.isValid() && ev.cadastro.isValid() && dFinAtend > ev.cadastro)
        return QStringLiteral("O atendimento foi liberado novamente depois do envio do evento S-%1 ao eSocial. Inclua a"
                              " retificação do evento ou a sua exclusão (S-3000).")
            .arg(iCodEvento);
    return {};
}

BotaoReabrir fBotaoReabrir(bool bDireito, int iTipoExame, int iStatusMostrado, bool bUltimo)
{
    BotaoReabrir b;
    b.visivel = iTipoExame == 8 && bDireito && iStatusMostrado == 1;
    // An attendance that is not the last one still shows the button, but disabled.
    b.habilitado = b.visivel && bUltimo;
    return b;
}

QString fNomeUnidadeSQL(const QString& sAlias)
{
    // The alias goes into the SQL as it stands, so pass an identifier and not user text. "UnA"
    // yields "UnA.Fantasia", an empty alias the bare column name. One arg() call fills every %1,
    // and COALESCE with TRIM makes a null and a blank Fantasia both fall back to Nome alone.
    const QString a = sAlias.isEmpty() ? QString() : sAlias + u'.';
    return QStringLiteral("CASE WHEN COALESCE(TRIM(%1Fantasia), '') = '' THEN %1Nome"
                          " ELSE %1Nome || ' (' || TRIM(%1Fantasia) || ')' END")
        .arg(a);
}

RegrasASOInstalacao fRegrasASOInstalacao(int iInstalacao, const QString& sStatus, const QString& sNroAcessoCli,
                                         const QString& sMedico)
{
    RegrasASOInstalacao r;
    // For an installation other than 2 the structure goes back as constructed, so callers should
    // look at aplica before the other flags.
    if (iInstalacao != 2)
        return r;
    r.aplica = true;
    // Status "1" prints whatever the client's access number is; status "0" prints just when that
    // number is "0".
    r.imprimir = sStatus == QStringLiteral("1") || (sStatus == QStringLiteral("0") && sNroAcessoCli == QStringLiteral("0"));
    r.imprimirSemResultado = false;
    r.semLiberacao = sMedico != QStringLiteral("0");
    return r;
}

int fPosicaoRoda(int iPosicao, int iPasso, int iFaixa, bool bDescer)
{
    if (bDescer)
        return iPosicao <= iFaixa - iPasso ? iPosicao + iPasso : iFaixa - iPasso;
    // Going up stops at 0 instead of turning negative: with a step of 30, 50 goes to 20 and 20
    // goes to 0.
    return iPosicao < iPasso ? 0 : iPosicao - iPasso;
}

ConsultaCabecalho fConsultaCabecalho(qint64 iID_Atendimento, bool bPedeLocal, bool bTemLocal, int iTagFuncionario)
{
    ConsultaCabecalho c;
    // Optional columns and their joins are collected side by side, since a column whose alias has
    // no join would make the whole query fail. Add or remove them in pairs.
    QStringList colunas;
    QString juncoes;
    if (bPedeLocal) {
        if (bTemLocal) {
            colunas << QStringLiteral("CLS.Descricao AS Nome_Estab, CLS.codAmb AS Cod_Estab");
            juncoes += QStringLiteral(" LEFT OUTER JOIN Cli_Lotacoes CLS ON A.ID_Local = CLS.ID_Lotacao");
        }
        colunas << QStringLiteral("CL.Descricao AS Dsc_Amb, CL.codAmb, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo");
        juncoes += QStringLiteral(" LEFT OUTER JOIN Cli_Lotacoes CL ON A.ID_Lotacao = CL.ID_Lotacao"
                                  " LEFT OUTER JOIN Cli_Cargos CG ON A.ID_Cargo = CG.ID_Cargo");
        // Tells the caller that the result carries the location columns; Nome_Estab and Cod_Estab
        // are among them just when bTemLocal was also set.
        c.colunasLocal = true;
    }
    if (iTagFuncionario == 1 || iTagFuncionario == 2) {
        colunas << QStringLiteral("FA.Dta_Admissao, FAd.Tipo_Sanguineo");
        if (iTagFuncionario == 2) {
            colunas << QStringLiteral("PF.Dta_Nascimento, PF.Sexo");
            juncoes += QStringLiteral(" LEFT OUTER JOIN Pess_Fisica PF ON A.ID_Funcionario = PF.ID_Pessoa");
        }
        // FA is joined through CF.ID_Admissao, so the CF join has to come before it.
        juncoes += QStringLiteral(" LEFT OUTER JOIN Func_Ad FAd ON A.ID_Funcionario = FAd.ID_Funcionario"
                                  " LEFT OUTER JOIN Cli_Funcionarios CF ON A.ID_Cliente = CF.ID_Cliente"
                                  " AND A.ID_Funcionario = CF.ID_Funcionario"
                                  " LEFT OUTER JOIN Func_Admissoes FA ON CF.ID_Admissao = FA.ID_Admissao");
    }
    c.sql = QStringLiteral("SELECT A.ID_UnidAtend, ") + fNomeUnidadeSQL(QStringLiteral("UnA"))
            + QStringLiteral(" AS Nome_UnidAtend, A.ID_Medico, ME.Nome AS Nome_MedExam, A.ID_MedCoord,"
                             " MC.Nome AS Nome_MedCoord, A.ID_RespTecnico, RT.Nome AS Nome_RespTecnico, Usu.Usuario,");
    // The fixed part already ends in a comma and the tail starts with PR.Nome, so the optional
    // block brings a leading space and its own closing comma. With no optional columns the text
    // simply runs on as "Usu.Usuario, PR.Nome".
    if (!colunas.isEmpty())
        c.sql += u' ' + colunas.join(QStringLiteral(", ")) + u',';
    // The outer joins keep the attendance's row even when a doctor, unit or provider is not filled
    // in; those names then come back null.
    c.sql += QStringLiteral(" PR.Nome AS Nome_Prestadora FROM Atendimentos A") + juncoes
             + QStringLiteral(" LEFT OUTER JOIN Usu_Cfg Usu ON A.ID_Usu_Cad = Usu.ID_Usuario"
                              " LEFT OUTER JOIN Pessoas UnA ON A.ID_UnidAtend = UnA.ID_Pessoa"
                              " LEFT OUTER JOIN Pessoas ME ON A.ID_Medico = ME.ID_Pessoa"
                              " LEFT OUTER JOIN Pessoas RT ON A.ID_RespTecnico = RT.ID_Pessoa"
                              " LEFT OUTER JOIN Pessoas MC ON A.ID_MedCoord = MC.ID_Pessoa"
                              " LEFT OUTER JOIN Pessoas PR ON A.ID_Prestadora = PR.ID_Pessoa"
                              " WHERE A.ID_Atendimento = ")
             + QString::number(iID_Atendimento);
    return c;
}

} // namespace vemo::clinic
