#include "UMapaRiscosTabelas.h"

namespace vemo::riskmaps {

QString fTextoLevantamento(int iID_AdendoSeq)
{
    return iID_AdendoSeq == 0 ? QStringLiteral("Inicial") : QStringLiteral("Adendo 0") + QString::number(iID_AdendoSeq);
}

QStringList fItensEstadoPrograma()
{
    return {QStringLiteral("Não Iniciado"), QStringLiteral("Em Andamento"), QStringLiteral("Finalizado")};
}

QStringList fItensStatusAmbiente()
{
    return {QStringLiteral("Ativo"), QStringLiteral("Reativado"), QStringLiteral("Desativado"),
            QStringLiteral("Em Andamento")};
}

QStringList fItensStatusRisco()
{
    return {QStringLiteral("Ativo"), QStringLiteral("Finalizado"), QStringLiteral("Em Andamento")};
}

QStringList fItensExpFrequencia()
{
    return {QStringLiteral("NA - Não Aplicável"), QStringLiteral("Eventual"), QStringLiteral("Intermitente"),
            QStringLiteral("Permanente")};
}

QStringList fItensExpIntensidade()
{
    return {QStringLiteral("NA - Não Aplicável"), QStringLiteral("Baixa"), QStringLiteral("Média"),
            QStringLiteral("Alta")};
}

QStringList fItensGrauRisco()
{
    return {QStringLiteral("NA - Não Aplicável"), QStringLiteral("Baixo"), QStringLiteral("Médio"),
            QStringLiteral("Alto"), QStringLiteral("Iminente")};
}

QStringList fItensIdentificado()
{
    return {QStringLiteral("Não Identificado"), QStringLiteral("Sim"), QStringLiteral("Não")};
}

QStringList fItensInsalubrePct()
{
    return {QStringLiteral("5% (grau mínimo)"),  QStringLiteral("5% (grau médio)"),  QStringLiteral("5% (grau máximo)"),
            QStringLiteral("10% (grau mínimo)"), QStringLiteral("10% (grau médio)"), QStringLiteral("10% (grau máximo)"),
            QStringLiteral("20% (grau mínimo)"), QStringLiteral("20% (grau médio)"), QStringLiteral("20% (grau máximo)"),
            QStringLiteral("40% (grau máximo)")};
}

QStringList fItensPericulosoPct()
{
    return {QStringLiteral("10%"), QStringLiteral("30%")};
}

QStringList fItensUtilizacaoEP()
{
    return {QStringLiteral("Não Aplicável"), QStringLiteral("Não utilizado"), QStringLiteral("Utilizado")};
}

QStringList fItensTipoAvaliacao()
{
    return {QStringLiteral("Quantitativa"), QStringLiteral("Qualitativa")};
}

QStringList fItensConsideracao(int iTipo_Limite)
{
    if (iTipo_Limite == 0)
        return {QStringLiteral("Abaixo do Limite de Tolerância"), QStringLiteral("Dentro do Limite de Tolerância"),
                QStringLiteral("Acima do Limite de Tolerância")};
    return {QStringLiteral("Acima do Mínimo Exigido"), QStringLiteral("Dentro do Mínimo Exigido"),
            QStringLiteral("Abaixo do Mínimo Exigido")};
}

QStringList fItensPrioridade()
{
    QStringList l{QStringLiteral("Não Aplicável"), QStringLiteral("Solução Imediata")};
    for (int m = 2; m <= 12; ++m)
        l << QStringLiteral("%1 Meses").arg(m);
    l << QStringLiteral("Todos os Meses");
    return l;
}

QStringList fItensSituacao()
{
    return {QStringLiteral("Programado"), QStringLiteral("Realizado"), QStringLiteral("Reprogramado")};
}

QStringList fItensNivelMedida()
{
    return {QStringLiteral("Mapeamento"), QStringLiteral("Ambiente"), QStringLiteral("Cargo"), QStringLiteral("Risco")};
}

QStringList fItensTipoJornada()
{
    return {QStringLiteral("Jornada Temporal"), QStringLiteral("Regime de Revezamento")};
}

QStringList fItensTipoReveza()
{
    return {QStringLiteral("Horas"), QStringLiteral("Dias"), QStringLiteral("Meses")};
}

QStringList fItensChecklistEPI()
{
    return {QStringLiteral("Não Aplicável"), QStringLiteral("Sim"), QStringLiteral("Não")};
}

QStringList fItensTipoLimIdade()
{
    return {QStringLiteral("Até"), QStringLiteral("a Partir")};
}

QStringList fItensExigencia()
{
    return {QStringLiteral("Obrigatório"), QStringLiteral("Sugerido")};
}

QString fTextoGFIP(int iGFIP)
{
    if (iGFIP >= 1 && iGFIP <= 8)
        return QStringLiteral("0%1").arg(iGFIP);
    if (iGFIP == 99)
        return QStringLiteral("Não Aplicável");
    return {};
}

QString fTextoItem(const QStringList& Itens, const QVariant& vValor, int iPrimeiro)
{
    if (!vValor.isValid() || vValor.isNull())
        return {};
    bool ok = false;
    const int i = vValor.toInt(&ok) - iPrimeiro;
    return ok && i >= 0 && i < Itens.size() ? Itens[i] : QString();
}

QList<QPair<QString, QVariant>> fPadroesNovoRisco(const AgenteEscolhido& Agente, int iLevantamento, bool bLTCAT,
                                                  int iID_Usu_Cad)
{
    QList<QPair<QString, QVariant>> v{
        {QStringLiteral("ID_Risco"), Agente.ID_Risco},
        {QStringLiteral("ID_Agente"), Agente.ID_Agente},
        {QStringLiteral("ID_Levantamento"), iLevantamento},
        {QStringLiteral("ID_Adendo"), iLevantamento},
        {QStringLiteral("ID_AdendoSeq"), iLevantamento},
        {QStringLiteral("Exposicao_Diaria"), 800},
    };
    if (Agente.Limite_Tolerancia.isValid() && !Agente.Limite_Tolerancia.isNull())
        v.append({QStringLiteral("Limite_Tolerancia"), Agente.Limite_Tolerancia});
    if (Agente.ID_UniMedida.isValid() && !Agente.ID_UniMedida.isNull())
        v.append({QStringLiteral("ID_UniMedida"), Agente.ID_UniMedida});
    for (const char* zero : {"Exp_Frequencia", "Exp_Intensidade", "Grau_Risco", "Insalubre", "Periculoso",
                             "indAposentEsp", "utilizEPI", "utilizEPC", "eficEpc", "Opc_Adendo"})
        v.append({QString::fromLatin1(zero), 0});
    for (const char* um : {"InsalubrePct", "PericulosoPct", "tpAval"})
        v.append({QString::fromLatin1(um), 1});
    v.append({QStringLiteral("PCMSO"), Agente.PCMSO});
    v.append({QStringLiteral("ASO"), Agente.ASO});
    v.append({QStringLiteral("LTCAT"), Agente.LTCAT});
    v.append({QStringLiteral("PPP"), Agente.PPP});
    v.append({QStringLiteral("S2240"), Agente.S2240});
    v.append({QStringLiteral("Orig_Registro"), bLTCAT ? 2 : 1});
    v.append({QStringLiteral("PPRA"), bLTCAT ? 1 : Agente.PPRA});
    v.append({QStringLiteral("Status"), 2});
    v.append({QStringLiteral("ID_Usu_Cad"), iID_Usu_Cad});
    return v;
}

QList<QPair<QString, QVariant>> fPadroesNovoExame(const QVariant& vObrig_Dem, const QVariant& vObrigDem_Exame)
{
    QList<QPair<QString, QVariant>> v{
        {QStringLiteral("Tipo_Convocacao"), 3}, {QStringLiteral("LimIdade1"), 45},
        {QStringLiteral("Tipo_LimIdade1"), 1},  {QStringLiteral("RepIdade1"), 12},
        {QStringLiteral("LimIdade2"), 18},      {QStringLiteral("RepLimInfIdade2"), 12},
        {QStringLiteral("RepLimSupIdade2"), 12}, {QStringLiteral("LimInfIdade3"), 18},
        {QStringLiteral("RepLimInfIdade3"), 12}, {QStringLiteral("RepLimInterIdade3"), 12},
        {QStringLiteral("LimSupIdade3"), 45},   {QStringLiteral("RepLimSupIdade3"), 12},
        {QStringLiteral("RepAposAdmissao"), 0}, {QStringLiteral("Tipo_ValAdmDem"), 1},
        {QStringLiteral("Tipo_ValPerDem"), 1},  {QStringLiteral("Exigencia"), 0},
    };
    for (const char* zero : {"Admissional", "Periodico", "RetTrabalho", "MudFuncao", "Demissional", "PCMSO", "ASO",
                             "PPP", "Rel_Anual", "Opc_Adendo"})
        v.append({QString::fromLatin1(zero), 0});
    v.append({QStringLiteral("Status"), 2});
    v.append({QStringLiteral("Obrig_Dem"), vObrig_Dem});
    v.append({QStringLiteral("ObrigDem_Exame"), vObrigDem_Exame});
    return v;
}

} // namespace vemo::riskmaps
