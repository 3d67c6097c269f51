/*
 * Decides the texts, visibility flags and positions that an addendum's base document prints, as
 * results computed from field values alone. The responsible's role and signature column start from
 * the base document's rules and replace only what differs in an addendum. The flag and cover
 * functions read raw field values, so null fields are brought to 0 or tested by the shared helpers
 * first.
 */
#include "UAdendoRegras.h"

namespace vemo::packs {

namespace {

// Null, invalid and non-numeric values all give 0, so the callers cannot tell a missing count from
// a real zero.
int fInteiro(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

} // namespace

QString fTituloAdendo(const QVariant& ID_Adendo, const QDate& dData)
{
    return QStringLiteral("Nº ADENDO: ") + ID_Adendo.toString() + QStringLiteral(" – DATA ADENDO: ")
           + (dData.isValid() ? dData.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

NumeracaoAdendo fAlterarTexto(bool bSemQuadro)
{
    return bSemQuadro ? NumeracaoAdendo{QStringLiteral("1.3 - "), QStringLiteral("1.4 - ")}
                      : NumeracaoAdendo{QStringLiteral("1.4 - "), QStringLiteral("1.5 - ")};
}

QuadroFuncionarios fQuadroFuncionarios(const QVariant& Qtde_FuncLev, const QVariant& Qtde_FuncLevM,
                                       const QVariant& Qtde_FuncLevF, const QVariant& Qtde_FuncLevT,
                                       bool bOcultaSemQuantidade)
{
    QuadroFuncionarios q;
    // Leaves early with the four captions empty, even if the male, female or outsourced counts are
    // filled: only Qtde_FuncLev decides here.
    if (bOcultaSemQuantidade && fInteiro(Qtde_FuncLev) == 0) {
        q.Bloco = false;
        q.AlturaBanda = 135;
        q.MostraSexo = false;
        q.MostraTerceirizados = false;
        return q;
    }
    q.AlturaBanda = bOcultaSemQuantidade ? 220 : 0;
    const int m = fInteiro(Qtde_FuncLevM);
    const int f = fInteiro(Qtde_FuncLevF);
    const int t = fInteiro(Qtde_FuncLevT);
    q.Masculinos = QStringLiteral("Masculinos: ") + QString::number(m);
    q.Femininos = QStringLiteral("Femininos: ") + QString::number(f);
    q.Terceirizados = QStringLiteral("Terceirizados: ") + QString::number(t);
    // The split by sex wins over the overall count: 12 men and 8 women print 20 whatever
    // Qtde_FuncLev holds, while 0 and 0 with Qtde_FuncLev 15 print 15. Outsourced workers are
    // never added.
    q.Total = QStringLiteral("Total Próprio: ") + QString::number(m == 0 && f == 0 ? fInteiro(Qtde_FuncLev) : m + f);
    // Without a split, 3 outsourced workers keep their line and the total stays in place; with 0
    // that line goes too and the total is flagged to move.
    if (m == 0 && f == 0) {
        q.MostraSexo = false;
        if (t == 0) {
            q.MostraTerceirizados = false;
            q.TotalMovido = true;
        }
    }
    return q;
}

QString fObjetivoAdendo(const QString& sPrograma, const QVariant& ID_Lotacao, const QString& sSedeNome,
                        const QString& sLocalNome)
{
    const QString empresa = fInteiro(ID_Lotacao) <= 0
        ? sSedeNome
        : QStringLiteral("Sede: ") + sSedeNome + QStringLiteral(", Local Avaliado: ") + sLocalNome;
    return QStringLiteral("O objetivo deste ADENDO é de informar as modificações sofridas na estrutura organizacional "
                          "da empresa ")
           + empresa + QStringLiteral(", atualizando assim o seu ") + sPrograma + QStringLiteral(" em vigência.");
}

QString fResponsabilidadeAdendo(const QVariant& Elaboracao)
{
    return fSim(Elaboracao) ? QStringLiteral("Elaboração do Adendo") : QStringLiteral("Implantação do Adendo");
}

CargoRegistro fCargoRegistroAdendo(const ProfissionalAdendo& p)
{
    // The order matters: a professional flagged as both kinds of engineer gets the safety
    // engineer's role and CREA.
    if (fSim(p.Base.EngSeguranca))
        return {QStringLiteral("Engenheiro de Seg. do Trab."),
                QStringLiteral("CREA: ") + p.Base.NroCreaSeg + u'/' + p.Base.UfCreaSeg};
    if (fSim(p.EngAmbiental))
        return {QStringLiteral("Engenheiro Ambiental."), QStringLiteral("CREA: ") + p.NroCreaAmb + u'/' + p.UfCreaAmb};
    // The doctors, the technician and the technologist as in the base
    // document's list.
    return fCargoRegistroLista(p.Base);
}

ColunaAssinatura fColunaAssinaturaAdendo(const ProfissionalAdendo& p)
{
    // The base rule receives only p.Base, so it cannot know of EngAmbiental; that case is filled
    // in below.
    ColunaAssinatura c = fColunaAssinatura(p.Base, false);
    c.Responsabilidade = QStringLiteral("Responsável pela ")
                         + (fSim(p.Base.Elaboracao) ? QStringLiteral("Elaboração") : QString()) + QStringLiteral(" do Adendo");
    const FlagsAssinatura& f = p.Base.Flags;
    // A doctor keeps the base column's name, role and register even when an engineer flag is also
    // set.
    const bool medico = fSim(p.Base.MedCoordenador) || (fSim(p.Base.Medico) && fNao(p.Base.MedCoordenador));
    if (!medico && fSim(p.Base.EngSeguranca)) {
        c.Registro = QStringLiteral("CREA: ") + p.Base.NroCreaSeg + u'/' + p.Base.UfCreaSeg;
    } else if (!medico && fSim(p.EngAmbiental)) {
        c.Nome = p.Base.Nome;
        c.Cargo = QStringLiteral("Engenheiro Ambiental");
        c.Registro = QStringLiteral("CREA: ") + p.NroCreaAmb + u'/' + p.UfCreaAmb;
        // The scanned signature needs the client's permission, the professional's own flag and an
        // existing image; the line to sign on is drawn regardless.
        c.Assinatura = fSim(f.AssProfTec) && fSim(f.Assinatura) && f.Imagem;
        c.Linha = true;
    }
    return c;
}

// All three conditions must hold, and the activity codes are compared as text.
bool fMostraCNAESecundariosAdendo(int iLinhas, const QVariant& ID_Local, const QVariant& Cod_CNAE,
                                  const QVariant& COD_CNAEPrincipal)
{
    return iLinhas > 0 && fInteiro(ID_Local) != 0 && Cod_CNAE.toString() == COD_CNAEPrincipal.toString();
}

CapaAdendo fCapaAdendo(bool bPCMSO, const QVariant& Foto_Fachada, const QVariant& ID_Lotacao, const QString& sSedeNome,
                       const QString& sLocalNome)
{
    CapaAdendo c;
    c.BaixaFachada = fSim(Foto_Fachada);
    const bool local = fComLocal(ID_Lotacao);
    if (bPCMSO) {
        c.TopoQuadro = 200;
        c.TopoLegendas = 203;
        c.TopoValores = 231;
        c.TopoCliente = local ? 309 : 315;
        c.TopoLocal = 360;
        c.TopoFoto = local ? 420 : 370;
    } else {
        // With the photo the number and dates stay where they are drawn.
        c.TopoQuadro = c.BaixaFachada ? 198 : 238;
        c.TopoLegendas = c.BaixaFachada ? 201 : 241;
        c.TopoValores = c.BaixaFachada ? 229 : 269;
        c.TopoCliente = local ? 296 : 330;
        c.TopoLocal = 356;
        c.TopoFoto = local ? 410 : 370;
    }
    c.Cliente = local ? QStringLiteral("Empresa / Sede: ") + sSedeNome : sSedeNome;
    c.Local = local ? QStringLiteral("Local Avaliado - Sublocação: ") + sLocalNome : QString();
    return c;
}

} // namespace vemo::packs
