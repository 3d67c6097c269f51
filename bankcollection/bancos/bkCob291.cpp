/*
 * Supplies what is particular to BCN, while routines shared by a family of banks drive the
 * remittance and the return. The file methods hand those routines the bank's code and name, its
 * tables and pointers to registroHeader, inicioDetalhe and lerDetalhe. On a return, lerDetalhe
 * calls the public Verifica methods to put texts beside the codes. The slip and barcode methods
 * stand apart from this and work on the title alone.
 */
#include "bkCob291.h"

#include "bkCNAB.h"
#include "bkCobFamilia291.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("291");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// The bank's occurrence codes, each read by its text.
const TbkTabelaOcorrencias& ocorrencias()
{
    // Several codes share one occurrence type: 30, 52, 54, 55, 56, 59 and 68 all become
    // toRetornoComandoRecusado. The type alone cannot tell them apart, so lerDetalhe also stores
    // the text.
    static const TbkTabelaOcorrencias tabela = {
        {2, {"02-Entrada Confirmada", toRetornoRegistroConfirmado}},
        {3, {"03-Entrada Rejeitada", toRetornoRegistroRecusado}},
        {6, {"06-Liquidação Normal", toRetornoLiquidado}},
        {8, {"08-Liquidação em Cartório", toRetornoLiquidadoEmCartorio}},
        {9, {"09-Baixado Automaticamente (Condição de cadastro)", toRetornoBaixado}},
        {10, {"10-Baixado conf. Instrução", toRetornoBaixado}},
        {11, {"11-Títulos em Ser (posição mensal da carteira)", toRetornoTituloEmSer}},
        {12, {"12-Abatimento concedido", toRetornoAbatimentoConcedido}},
        {13, {"13-Abatimento cancelado", toRetornoAbatimentoCancelado}},
        {14, {"14-Vencimento alterado", toRetornoVencimentoAlterado}},
        {15, {"15-Protesto confirmado", toRetornoProtestado}},
        {20, {"20-Sustação de protesto confirmada", toRetornoProtestoSustado}},
        {28, {"28-Debito de Custas Cartorárias", toRetornoDespesasProtesto}},
        {30, {"30-Alteração de outros dados rejeitados", toRetornoComandoRecusado}},
        {33, {"33-Confirmação de Pedido de Alteração de  outros dados", toRetornoDadosAlterados}},
        {52, {"52-Pedido de baixa rejeitado", toRetornoComandoRecusado}},
        {54, {"54-Instrução de abatimento rejeitada", toRetornoComandoRecusado}},
        {55, {"55-Cancelamento de abatimento rejeitado", toRetornoComandoRecusado}},
        {56, {"56-Alteração de vencimento rejeitada", toRetornoComandoRecusado}},
        {59, {"59-Protesto rejeitado", toRetornoComandoRecusado}},
        {68, {"68-Sustação de protesto rejeitado", toRetornoComandoRecusado}},
        {69, {"69-Instrução em processamento", toRetornoOutrasOcorrencias}},
        {90, {"90-Transferência de Carteira", toRetornoOutrasOcorrencias}},
        {91, {"91-Título Protestado", toRetornoProtestado}},
    };
    return tabela;
}

// The rejection codes: the texts the bank's table words, and the other codes
// it lists with a text of their own that this table does not hold.
const QHash<int, QString>& motivos()
{
    // Built once, on the first call, in two passes whose order matters: the ranges insert a
    // generic text, then the single inserts replace it, as QHash::insert overwrites an existing
    // key. Codes 11, 41, 66 and 84 lie between the ranges and get no entry.
    static const QHash<int, QString> tabela = [] {
        QHash<int, QString> t;
        const auto faixa = [&t](int de, int ate) {
            // The code is padded to two digits, so 5 becomes "05-Outros motivos".
            for (int c = de; c <= ate; ++c)
                t.insert(c, QStringLiteral("%1-Outros motivos").arg(c, 2, 10, QLatin1Char('0')));
        };
        faixa(1, 10);
        faixa(12, 40);
        faixa(42, 48);
        faixa(50, 65);
        faixa(67, 83);
        faixa(85, 88);
        t.insert(1, QStringLiteral("01-Código do banco inválido"));
        t.insert(6, QStringLiteral("06-Nosso número inválido"));
        t.insert(10, QStringLiteral("10-Data de emissão inválida 11 Código de aceite inválido"));
        // Code 49 is in no range, so it takes the text of 48. This must come after faixa(42, 48),
        // or value(48) would return an empty string.
        t.insert(49, t.value(48)); // the bank words 48 and 49 in one row
        t.insert(69, QStringLiteral("69-Digito do nosso numero não confere"));
        t.insert(88, QStringLiteral("88-Sufixo do Cep inválido - Registro aceito"));
        return t;
    }();
    return tabela;
}

const TbkCodigosRemessa& codigos()
{
    // The first map gives the command for an occurrence, the second the code for a document kind.
    // The remittance routine receives the address of this object, which the static keeps valid.
    static const TbkCodigosRemessa c{
        {{toRemessaRegistrar, "01"},
         {toRemessaBaixar, "02"},
         {toRemessaConcederAbatimento, "04"},
         {toRemessaCancelarAbatimento, "05"},
         {toRemessaAlterarVencimento, "06"},
         {toRemessaProtestar, "09"}},
        {{edDuplicataMercantil, "01"}, {edOutros, "07"}}};
    return c;
}

// The account, name and date come from the title; the collection supplies just the file number, at
// 389-394. The agency takes two columns plus one for its digit, and the same split appears in
// inicioDetalhe.
QString registroHeader(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).Brancos(27, 10);
    r.N(37, 2, conta.CodigoAgencia).N(39, 1, conta.DigitoAgencia).N(40, 6, conta.NumeroConta);
    r.A(46, 1, conta.DigitoConta).A(47, 30, t.Cedente.Nome).N(77, 3, conta.Banco.Codigo());
    r.A(80, 15, QStringLiteral("BCN")).D6(95, t.DataProcessamento).A(101, 5, QStringLiteral("01600"));
    r.A(106, 3, QStringLiteral("BPI")).Brancos(109, 280).N(389, 6, c.NumeroArquivo).L(395, "000001");
    return r.Fim();
}

// Writes columns 1 to 107 of the detail: the last 25 blanks start at 83, so the next free column
// is 108. Any change of width here must keep that end.
void inicioDetalhe(TbkRegistro& r, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.Brancos(18, 10).N(28, 2, conta.CodigoAgencia).N(30, 1, conta.DigitoAgencia).N(31, 6, conta.NumeroConta);
    r.A(37, 1, conta.DigitoConta).A(38, 25, t.SeuNumero).Brancos(63, 12);
    pNossoNumeroEsquerda(r, 75, 8, t, false);
    r.Brancos(83, 25);
}

// Reads the fields whose place is particular to this bank. OcorrenciaOriginal must already be set,
// since its text is looked up on the last line. The nosso número comes from 139-146, not from
// column 75, where the remittance writes it.
void lerDetalhe(TbkTitulo& t, const QString& l)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.NossoNumero = p(139, 146);
    t.Cedente.ContaBancaria.CodigoAgencia = p(169, 172);
    t.Cedente.ContaBancaria.DigitoConta = p(173, 173);
    t.ValorDespesaCobranca = fLerValor(p(202, 214));
    t.ValorOutrosCreditos = fLerValor(p(280, 292));
    // These 20 columns hold ten two-character codes, but a single text is kept.
    t.MotivoRejeicaoComando = TbkBanco291::VerificaMotivoRejeicaoComando(p(299, 318));
    t.DescricaoOcorrenciaOriginal = TbkBanco291::VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
}

} // namespace

QString TbkBanco291::GetNomeBanco()
{
    return QStringLiteral("BCN");
}

QString TbkBanco291::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.NossoNumero, 7), 9, false);
}

QString TbkBanco291::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    // The widths add up to 25: 3 + 7 + 13 and the fixed "17". The beneficiary code takes 7
    // positions here and 6 on the slip.
    return n(t.Cedente.ContaBancaria.CodigoAgencia, 3) + n(t.Cedente.CodigoCedente, 7) + n(t.NossoNumero, 13)
        + QStringLiteral("17");
}

void TbkBanco291::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = n(t.Cedente.ContaBancaria.CodigoAgencia, 3) + QLatin1Char('/')
        + n(t.Cedente.CodigoCedente, 6) + QLatin1Char('-') + t.Cedente.DigitoCodigoCedente;
    nossoNumero = n(t.NossoNumero, 7) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    carteira = AjustarCampo(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco291::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaFamilia(cobranca, remessa, &GerarRemessaCNAB400);
}

bool TbkBanco291::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaCNAB400Familia(
        cobranca, remessa,
        {kCodigo, GetNomeBanco(), &codigos(), &registroHeader, &inicioDetalhe, QString(43, QLatin1Char(' ')), {}});
}

bool TbkBanco291::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    // Must remain a named local, since an unnamed temporary would be destroyed before the read
    // starts. LerRetornoCNAB400 creates its own because it can also be called directly.
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoFamilia(cobranca, retorno, &LerRetornoCNAB400, kCodigo, GetNomeBanco());
}

bool TbkBanco291::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB400Familia(cobranca, retorno,
                                     {kCodigo, GetNomeBanco(), &ocorrencias(), 389, 394, true, &lerDetalhe});
}

QString TbkBanco291::VerificaOcorrenciaOriginal(const QString& codigo)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), codigo);
}

QString TbkBanco291::VerificaMotivoRejeicaoComando(const QString& codigos)
{
    QString resultado;
    // Each pair with a text replaces the previous result: "010699" gives the text of 01, then that
    // of 06, and 99 is not in the table, so 06 stands. The bound i + 2 leaves out an odd last
    // character.
    for (int i = 0; i + 2 <= codigos.size(); i += 2) {
        const QString par = codigos.mid(i, 2);
        if (par.trimmed().isEmpty())
            continue;
        const auto it = motivos().constFind(fLerInteiro(par));
        if (it != motivos().constEnd())
            resultado = *it;
    }
    return resultado;
}

void TbkBanco291::Registra()
{
    pRegistraBanco<TbkBanco291>("291");
}

} // namespace vemo::cobranca
