/*
 * Builds the headings, option strings and phrases of the programme documents from values handed in
 * by the caller, without touching a dataset. The contents object is the one part that keeps state:
 * its counters advance with each heading, so headings must be added in printing order. The option
 * functions form a round trip, in which the list of boxes for a programme fixes both the length
 * and the order of the digits that are written, read back and looked up by caption. The exam
 * column is assembled from the periodicity rule and the requirement text of each exam.
 */
#include "UDocumentacaoRegras.h"

#include <QLocale>

#include "UPPRAComum.h"

namespace vemo::packs {

QString IndiceDocumento::pAddIndice(const QString& sDsc_Indice, int iNivel)
{
    QString s;
    if (iNivel <= 1) {
        ++m_n;
        m_m = 0;
        m_k = 0;
        s = QString::number(m_n) + QStringLiteral(". ") + sDsc_Indice;
        iNivel = 1;
    } else if (iNivel == 2) {
        ++m_m;
        m_k = 0;
        // The description is appended after the arg calls, so a "%1" inside it is not taken for a
        // placeholder.
        s = QStringLiteral("%1.%2 ").arg(m_n).arg(m_m) + sDsc_Indice;
    } else {
        ++m_k;
        s = QStringLiteral("%1.%2.%3 ").arg(m_n).arg(m_m).arg(m_k) + sDsc_Indice;
        iNivel = 3;
    }
    // The cut counts the number as well as the description, and comes before the line is stored,
    // so the stored and the returned text stay equal.
    s = s.left(kTamanhoIndice);
    m_linhas.append({int(m_linhas.size()) + 1, s, iNivel});
    return s;
}

QString fQuebraPagina(bool bMarcado)
{
    return bMarcado ? QStringLiteral("0") : QStringLiteral("1");
}

// The position in each list is the position of the digit in the parameter string, so reordering,
// adding or removing a caption changes how existing strings are read. Marcada also finds a box by
// its exact caption.
QStringList fOpcoesDocumentacao(ProgramaDocumento p)
{
    switch (p) {
    case ProgramaDocumento::LTCAT:
        return {QStringLiteral("Termo de Recebimento"), QStringLiteral("Identificação da Empresa"),
                QStringLiteral("Responsável pela Elaboração"), QStringLiteral("Ambiente de Trabalho"),
                QStringLiteral("Cargo"), QStringLiteral("Conclusão Geral do LTCAT")};
    case ProgramaDocumento::PCMSO:
        return {QStringLiteral("NR-32 Item 32.2.3.1 (c)"), QStringLiteral("Ações de Saúde"),
                QStringLiteral("Termo de Recebimento"), QStringLiteral("Identificação da Empresa"),
                QStringLiteral("Responsável pela Elaboração"), QStringLiteral("Conclusão Geral do PCMSO")};
    // PPRA leaves the switch for the list below it, which also serves as the return for any value
    // outside the enum.
    case ProgramaDocumento::PPRA: break;
    }
    return {QStringLiteral("Cronograma Anual de Ações e Metas"), QStringLiteral("Pontos de Avaliação"),
            QStringLiteral("Ficha de Entrega de EPI"), QStringLiteral("Ficha de Controle de Extintores"),
            QStringLiteral("Termo de Recebimento"), QStringLiteral("Identificação da Empresa"),
            QStringLiteral("Responsável pela Elaboração"), QStringLiteral("Ambiente de Trabalho"),
            QStringLiteral("Cargo"), QStringLiteral("Parecer Técnico Geral do PPRA"),
            QStringLiteral("Equipamentos Utilizados nas Avaliações")};
}

bool OpcoesDocumentacao::Marcada(const QString& sOpcao) const
{
    const qsizetype i = fOpcoesDocumentacao(Programa).indexOf(sOpcao);
    // An option the programme does not have, or one beyond the end of Marcadas, counts as not
    // checked.
    return i >= 0 && i < Marcadas.size() && Marcadas[i];
}

QString fParametrosDocumentacao(const OpcoesDocumentacao& o)
{
    QString opcoes;
    // The digit is the reverse of the flag, as in fQuebraPagina: boxes checked, unchecked, checked
    // give "010".
    for (bool m : o.Marcadas)
        opcoes += m ? u'0' : u'1';
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;")
        .arg(o.ID_Empresa)
        .arg(o.ID_MapRisco)
        .arg(o.ID_Cliente)
        .arg(o.ID_AreaAtuacao)
        .arg(o.bRevisao ? 1 : 0)
        .arg(o.tpLevFatRiscos)
        .arg(opcoes);
}

// Everything is read into a local copy and o is assigned only at the end, so a false result leaves
// the caller's options as they were.
bool fLeParametrosDocumentacao(const QString& sHint, int iTag, OpcoesDocumentacao& o)
{
    // Checked before iTag is cast to the enum, whose values are 0 to 2.
    if (iTag < 0 || iTag > 2)
        return false;
    const QStringList campos = sHint.split(u';');
    // The closing ";" of a written string yields an eighth, empty field, so the test is for at
    // least seven.
    if (campos.size() < 7)
        return false;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = campos[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    OpcoesDocumentacao r;
    r.Programa = ProgramaDocumento(iTag);
    r.ID_Empresa = v[0];
    r.ID_MapRisco = v[1];
    r.ID_Cliente = v[2];
    r.ID_AreaAtuacao = v[3];
    // Just 1 means a revision, and any survey kind other than 1 falls back to 0; neither makes the
    // reading fail.
    r.bRevisao = v[4] == 1;
    r.tpLevFatRiscos = v[5] == 1 ? 1 : 0;
    const QString opcoes = campos[6].trimmed();
    // The number of digits must match the programme's boxes exactly, 11 for the PPRA and 6 for the
    // LTCAT or the PCMSO. A longer string is refused like a short one.
    if (opcoes.size() != fOpcoesDocumentacao(r.Programa).size())
        return false;
    for (QChar c : opcoes) {
        if (c != u'0' && c != u'1')
            return false;
        r.Marcadas << (c == u'0');
    }
    o = r;
    return true;
}

QString fTituloVigencia(int nrRevisao, const QDate& dRevisao)
{
    if (nrRevisao <= 0)
        return QStringLiteral("VIGÊNCIA");
    // The number is padded to two digits: 3 prints "03", 12 stays "12". An invalid date leaves
    // nothing between "Em " and " - VIGÊNCIA".
    return QStringLiteral("Revisão nº %1 - Em ").arg(nrRevisao, 2, 10, QLatin1Char('0'))
           + (dRevisao.isValid() ? dRevisao.toString(QStringLiteral("dd/MM/yyyy")) : QString())
           + QStringLiteral(" - VIGÊNCIA");
}

QString fPeriodoVigencia(const QDate& dIni, const QDate& dFim)
{
    // One missing date is enough to blank the whole period.
    if (!dIni.isValid() || !dFim.isValid())
        return QStringLiteral("____/____/______  /  ____/____/______");
    return dIni.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") + dFim.toString(QStringLiteral("dd/MM/yyyy"));
}

QStringList fMesesCronograma(const QDate& dInicio)
{
    static const char* const nomes[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                        "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    QStringList l;
    for (int i = 0; i < 12; ++i) {
        if (!dInicio.isValid()) {
            // Without a start the list still has twelve entries, so a caller can index the columns
            // either way.
            l << QString();
            continue;
        }
        // Counted from the start date each time; addMonths shortens the day where needed, so a
        // start on 31 January gives FEV next and skips no month.
        const QDate d = dInicio.addMonths(i);
        l << QString::fromLatin1(nomes[d.month() - 1]) + u'/' + QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    }
    return l;
}

QList<int> fMesesMarcados(const QVariant& Prioridade)
{
    if (Prioridade.isNull() || !Prioridade.isValid())
        return {};
    const int p = Prioridade.toInt();
    if (p <= 0)
        return {};
    // 12 marks December's column position alone, the twelfth, while 13 falls through to all
    // twelve. Text that is not a number converts to 0 and marks none.
    if (p <= 12)
        return {p};
    QList<int> todos;
    for (int i = 1; i <= 12; ++i)
        todos << i;
    return todos;
}

QString fDsc_TipoRisco(const QString& sCodFatRis)
{
    static const QList<QPair<QString, QString>> tabela = {
        {QStringLiteral("01.01.000"), QStringLiteral("(F)")},   {QStringLiteral("02.01.000"), QStringLiteral("(Q)")},
        {QStringLiteral("03.01.000"), QStringLiteral("(B)")},   {QStringLiteral("04.01.000"), QStringLiteral("(EB)")},
        {QStringLiteral("04.02.000"), QStringLiteral("(EME)")}, {QStringLiteral("04.03.000"), QStringLiteral("(EO)")},
        {QStringLiteral("04.04.000"), QStringLiteral("(EA)")},  {QStringLiteral("04.05.000"), QStringLiteral("(EPC)")},
        {QStringLiteral("05.01.000"), QStringLiteral("(MA)")},  {QStringLiteral("06.01.000"), QStringLiteral("(P)")},
        {QStringLiteral("07.01.000"), QStringLiteral("(AFR)")}, {QStringLiteral("08.01.000"), QStringLiteral("(OFR)")},
        {QStringLiteral("09.01.000"), QStringLiteral("(AR)")},
    };
    const QString c = sCodFatRis.trimmed();
    for (const auto& [codigo, texto] : tabela)
        if (codigo == c)
            return texto;
    // The whole code must match after trimming, so "01.01.001" gives "(O)" although "01.01.000"
    // gives "(F)".
    return QStringLiteral("(O)");
}

QString fRegraExamePCMSO(const FaixasConvocacao& f)
{
    const auto per = [](int meses) { return fDsc_Periodicidade(qint16(meses)); };
    const QString anos = QStringLiteral(" anos ");
    switch (f.Tipo_Convocacao) {
    case 0: return QStringLiteral("Realizado uma Única Vez");
    case 1:
        return (f.Tipo_LimIdade1 == 0 ? QStringLiteral("Até ") : QStringLiteral("A partir de "))
               + QString::number(f.LimIdade1) + anos + per(f.RepIdade1);
    case 2:
        return QStringLiteral("Até ") + QString::number(f.LimIdade2) + anos + per(f.RepLimInfIdade2)
               + QStringLiteral(" e acima ") + per(f.RepLimSupIdade2);
    case 3: {
        // Without a number of months after admission there is no rule to print, whatever the age
        // limits hold.
        if (f.RepAposAdmissao <= 0)
            return {};
        QString s = QString::number(f.RepAposAdmissao) + QStringLiteral(" meses após a admissão e após: ");
        // Three equal repetitions make the age limits irrelevant, so a single period is printed.
        // Otherwise limits 18 and 45 read "Menores de 18 ..., de 18 à 45 ... e acima de 45 ...".
        if (f.RepLimInfIdade3 == f.RepLimInterIdade3 && f.RepLimInterIdade3 == f.RepLimSupIdade3)
            return s + per(f.RepLimInfIdade3);
        return s + QStringLiteral("Menores de ") + QString::number(f.LimInfIdade3) + u' ' + per(f.RepLimInfIdade3)
               + QStringLiteral(", de ") + QString::number(f.LimInfIdade3) + QStringLiteral(" à ")
               + QString::number(f.LimSupIdade3) + u' ' + per(f.RepLimInterIdade3) + QStringLiteral(" e acima de ")
               + QString::number(f.LimSupIdade3) + u' ' + per(f.RepLimSupIdade3);
    }
    default: return {};
    }
}

QString fExigenciaExame(const QVariant& Exigencia)
{
    return fSim(Exigencia) ? QStringLiteral(" (Obrigatório)") : QStringLiteral(" (Sugerido)");
}

QString fPeriodicidadeExames(const QList<ExameMonitorado>& Exames)
{
    struct Lista {
        const char* titulo;
        QVariant ExameMonitorado::*flag;
        bool regra;
    };
    // Each list names the member that holds its flag, so one loop serves all five. The rule is
    // printed for the first two lists; in the others the exam's name is followed by its
    // requirement alone.
    const Lista listas[] = {
        {"Admissional", &ExameMonitorado::Admissional, true},
        {"Periódico", &ExameMonitorado::Periodico, true},
        {"Retorno ao Trabalho", &ExameMonitorado::RetTrabalho, false},
        {"Mudança de Função", &ExameMonitorado::MudFuncao, false},
        {"Demissional", &ExameMonitorado::Demissional, false},
    };
    QStringList linhas;
    for (const Lista& l : listas) {
        // The title is added before the exams are tested, so a list without exams still shows it.
        // An exam flagged for several kinds appears under each of them.
        linhas << QStringLiteral("<b>") + QString::fromUtf8(l.titulo) + QStringLiteral("</b>");
        for (const ExameMonitorado& e : Exames)
            if (fSim(e.*l.flag))
                linhas << e.Dsc_Exame + QStringLiteral(": ") + (l.regra ? fRegraExamePCMSO(e.Faixas) : QString())
                              + fExigenciaExame(e.Exigencia);
    }
    return linhas.join(u'\n');
}

QString fConselhoSeguranca(const QVariant& codigo)
{
    const int c = codigo.isNull() ? 0 : codigo.toInt();
    return c == 1 ? QStringLiteral("CREA") : c == 2 ? QStringLiteral("CAU") : QString();
}

QString fConselhoMedico(const QVariant& codigo)
{
    const int c = codigo.isNull() ? 0 : codigo.toInt();
    return c == 1 ? QStringLiteral("CRM") : c == 2 ? QStringLiteral("CRO") : c == 3 ? QStringLiteral("RMS") : QString();
}

FormacaoRegistro fFormacaoRegistro(const ProfissionalDocumento& p, bool bPaginaAssinatura)
{
    // Shared by the coordinator and the other physicians. With a specialist number it reads like
    // "CRM: 1234/SP - RQE: 567/SP"; a blank number leaves out the RQE part.
    const auto medico = [&p] {
        QString r = p.ideOC + QStringLiteral(": ") + p.NroCRM + u'/' + p.UfCRM;
        if (!p.MedNroRegistro.trimmed().isEmpty())
            r = r.trimmed() + QStringLiteral(" - RQE: ") + p.MedNroRegistro + u'/' + p.UfNroRegistro;
        return r;
    };
    // The order of the tests decides when several flags are set: the engineer comes first, and the
    // coordinator before the plain physician. With no flag set both lines come back empty.
    if (fSim(p.EngSeguranca))
        return {bPaginaAssinatura ? QStringLiteral("Engenheiro(a) de Segurança do Trabalho")
                                  : QStringLiteral("Engenheiro(a) Segurança Do Trabalho"),
                p.ideOCSeg + QStringLiteral(": ") + p.NroCreaSeg + u'/' + p.UfCreaSeg};
    if (fSim(p.MedCoordenador))
        return {QStringLiteral("Médico(a) Coordenador(a)"), medico()};
    if (fSim(p.Medico)) {
        QString formacao = QStringLiteral("Médico(a)");
        // Specialty 1 has its own title and wins over the stored description, which is used for
        // other specialties when it is not blank.
        if (!p.ID_Especialidade.isNull() && p.ID_Especialidade.toInt() == 1)
            formacao = QStringLiteral("Médico(a) do Trabalho");
        else if (!p.Dsc_Especialidade.trimmed().isEmpty())
            formacao = p.Dsc_Especialidade;
        return {formacao, medico()};
    }
    if (fSim(p.TecSeguranca))
        return {QStringLiteral("Técnico(a) de Segurança do Trabalho"),
                QStringLiteral("MTE: ") + p.NroSSST + u'/' + p.UfSSST};
    if (fSim(p.TecnologoSeg))
        return {QStringLiteral("Tecnólogo(a) em Segurança no Trabalho"), QStringLiteral("CRQ: ") + p.NroCRQ};
    return {};
}

LinhaNome fLinhaNome(const QString& sNome, bool bPrestador)
{
    LinhaNome l;
    const qsizetype n = sNome.trimmed().size();
    // For a provider, 68 characters keep the page's columns, 69 to 71 narrow the captions, and 72
    // take two lines. Fields left at 0 tell the caller to keep the page's own measures.
    if (n > kTamanhoNomeUmaLinha) {
        l.LarguraValor = 530;
        l.Linhas = 2;
    } else if (bPrestador && n >= kTamanhoNomeUmaLinha - 2) {
        l.LarguraRotulo = 112;
        l.EsquerdaValor = 116;
    }
    return l;
}

QString fDosePonto(const QVariant& Dose)
{
    // The test is on the unrounded dose, so 0.001 prints "0,00%" rather than "-"; 12.5 prints
    // "12,50%".
    if (Dose.isNull() || !Dose.isValid() || Dose.toDouble() <= 0)
        return QStringLiteral("-");
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Dose.toDouble(), 'f', 2) + u'%';
}

} // namespace vemo::packs
