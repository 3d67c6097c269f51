/*
 * Holds the fixed wording of the PPRA base document, page by page, as typed items that carry no
 * layout of their own. Five small helpers pair each literal with its kind, and fTextosPPRABase
 * gathers the items into one list per page, in reading order. The list is built on the first call
 * and shared afterwards, so nothing here depends on the client or on the programme's data. The
 * declaration the client signs is kept apart as a constant, outside the page lists. Item numbers,
 * letters and references between pages are typed into the wording, so moving or removing an item
 * means correcting them by hand.
 */
#include "UPPRABaseTextos.h"

namespace vemo::packs {

namespace {

// The helper names are one letter long so that the page lists below read almost like the printed
// text. This one marks the numbered items and also the headings without a number, such as "ANEXO
// Nº 1", "QUADRO Nº 1" and the names of the two forms. The number is part of the text, so adding
// an item in the middle means renumbering the later ones.
ItemTexto T(const char* s)
{
    // fromUtf8 decodes the literal up to its terminating zero and makes a string of its own. The
    // bytes must really be UTF-8, so this source has to be saved and compiled in that encoding; in
    // another one the accents of "Introdução" would come out as wrong characters, with no error
    // raised.
    return {ItemTexto::Titulo, QString::fromUtf8(s)};
}
// The level is chosen by hand and does not follow from the numbering: 5.1 to 5.5 are titles, while
// 8.1, 11.1 and 12.1 are subtitles. The lettered physical agents, from "a) Ruído" on page 7 to "h)
// Umidade" on page 13, are subtitles as well, and so is the line on page 20 that points to Tabela
// II. Check the neighbouring items before picking a kind for a new heading.
ItemTexto S(const char* s)
{
    // The text is kept exactly as written, with its letter or number and without added
    // punctuation, so a heading must be typed in its final form, capitals included.
    return {ItemTexto::Subtitulo, QString::fromUtf8(s)};
}
// One call is one paragraph, however many literals it spans. The compiler joins neighbouring
// literals with nothing between them, so each piece that ends between two words must carry the
// space itself; if it is dropped, the two words print as one. A new paragraph needs a new call,
// and no paragraph in this document contains a line break.
ItemTexto P(const char* s)
{
    // The lettered lists of pages 18, 19, 22, 23 and 25 are plain paragraphs with the letter typed
    // at the start, so inserting a point shifts the letters that follow it, on later pages too.
    return {ItemTexto::Paragrafo, QString::fromUtf8(s)};
}
// A whole table travels in one string: "|" separates the cells and "\n" ends a row, so neither can
// appear inside a cell. "95|2 horas" is a row of two cells. Each row must have as many cells as
// the first one of its table; page 16's intensity table, for instance, has four in each row
// because it sets two lists side by side. The last row has no "\n" after it, and adding one would
// leave an empty row at the end of the string.
ItemTexto G(const char* s)
{
    // The first row is usually the column captions, but not in the small blocks that open the two
    // forms: "Empresa:|Setor:" and the rows below it are captions to write beside. Only "\n" ends
    // a row, so a row may run over two literals, as the one for 93 dB(A) does on page 8.
    return {ItemTexto::Tabela, QString::fromUtf8(s)};
}
// Used for the two blank forms, the delivery of protective equipment and the control of
// extinguishers. The string has the column captions on its first line, split by "|" as in a table,
// and a second line made of "#" and a number. That number does not follow the page: the form on
// page 27 carries #26. Keep the two-line shape when changing the captions.
ItemTexto F(const char* s)
{
    // It differs from a table only in its kind, as the string is passed on untouched; the "#" line
    // is not read or checked here, so a mistyped one goes through unnoticed.
    return {ItemTexto::Ficha, QString::fromUtf8(s)};
}

} // namespace

const QString kDeclaracaoClientePPRA = QString::fromUtf8(
    "Declaro que recebi o Documento Base do PPRA - Programa de Prevenção de Riscos Ambientais desta empresa, com as "
    "Tabelas I (Antecipação, Reconhecimento e Avaliação de Riscos), II (Cronograma Anual de Ações e Metas) e, quando "
    "houver, III (Pontos de Avaliação), que tomei conhecimento do seu conteúdo, das não conformidades apontadas e das "
    "medidas de controle recomendadas, e que me comprometo a implantá-las nos prazos do cronograma, a manter o "
    "programa à disposição dos trabalhadores, de seus representantes e da fiscalização, e a comunicar ao elaborador "
    "qualquer modificação nos processos, nos produtos ou nos locais de trabalho.");

// The outer index is the page number less 6: index 0 is page 6 and index 22 is page 28, as the
// number above each inner list shows. A page added or removed in the middle shifts those after it,
// so the page numbers used elsewhere must move with it. Page 28 has only item 15 here, since its
// closing paragraphs depend on data and come from fParagrafoVisita and fParagrafoEncerramento.
// Nothing here moves text from one page to the next, so wording that outgrows its page has to be
// moved to the following list by hand.
const QList<QList<ItemTexto>>& fTextosPPRABase()
{
    // Some sentences depend on where others stand. Pages 23 and 26 send the reader to a form on
    // the next page, so pages 24 and 27 must stay right behind them, and page 10 relies on the
    // three Quadros of page 11. Figures are tied together too: on page 8 a dose of 100 in 8 hours
    // gives 80 + 16,61 x log10(2) = 85, the first row of the table below it. In Quadro Nº 1 each
    // range starts 0,1 above the end of the one before, so changing one limit means changing its
    // neighbour.
    static const QList<QList<ItemTexto>> paginas = {
        // 6
        {T("3. Introdução"),
         P("O Programa de Prevenção de Riscos Ambientais - PPRA é estabelecido pela Norma Regulamentadora NR-9 da "
           "Portaria 3.214/78 do Ministério do Trabalho e Emprego e é obrigatório para todos os empregadores e "
           "instituições que admitam trabalhadores como empregados. Visa à preservação da saúde e da integridade dos "
           "trabalhadores por meio da antecipação, do reconhecimento, da avaliação e do consequente controle da "
           "ocorrência de riscos ambientais existentes ou que venham a existir no ambiente de trabalho, tendo em "
           "consideração a proteção do meio ambiente e dos recursos naturais."),
         P("O PPRA é parte integrante do conjunto mais amplo das iniciativas da empresa no campo da preservação da "
           "saúde e da integridade dos trabalhadores e deve estar articulado com o disposto nas demais Normas "
           "Regulamentadoras, em especial com o Programa de Controle Médico de Saúde Ocupacional - PCMSO previsto na "
           "NR-7."),
         T("4. Conceitos Básicos"),
         P("Consideram-se riscos ambientais os agentes físicos, químicos e biológicos existentes nos ambientes de "
           "trabalho que, em função de sua natureza, concentração ou intensidade e tempo de exposição, são capazes "
           "de causar danos à saúde do trabalhador. Para a elaboração deste documento consideram-se ainda os riscos "
           "ergonômicos e os riscos de acidentes, de modo a oferecer à empresa uma visão completa das condições do "
           "ambiente de trabalho."),
         P("Antecipação é a análise de projetos de novas instalações, métodos ou processos de trabalho, ou de "
           "modificação dos já existentes, visando identificar os riscos potenciais e introduzir medidas de proteção "
           "para sua redução ou eliminação. Reconhecimento é a identificação do agente, de suas fontes geradoras, "
           "das trajetórias e meios de propagação, das funções e do número de trabalhadores expostos. Avaliação é a "
           "comprovação do controle da exposição ou a inexistência dos riscos identificados, o dimensionamento da "
           "exposição dos trabalhadores e o subsídio ao equacionamento das medidas de controle."),
         T("5. Agente de Risco"),
         P("Os agentes de risco são classificados em cinco grupos, identificados no Mapa de Riscos pelas cores "
           "convencionais:"),
         G("Grupo|Riscos|Cor\nI - FÍSICOS|Ruído, vibrações, radiações, frio, calor, pressões anormais e umidade|Verde\n"
           "II - QUÍMICOS|Poeiras, fumos, névoas, neblinas, gases, vapores e substâncias químicas|Vermelho\n"
           "III - BIOLÓGICOS|Vírus, bactérias, protozoários, fungos, parasitas e bacilos|Marrom\n"
           "IV - ERGONÔMICOS|Esforço físico, postura inadequada, ritmo excessivo, monotonia e repetitividade|Amarelo\n"
           "V - ACIDENTES|Arranjo físico inadequado, máquinas sem proteção, eletricidade, incêndio e animais "
           "peçonhentos|Azul")},
        // 7
        {T("5.1 Riscos Físicos - I"),
         P("Consideram-se agentes físicos as diversas formas de energia a que possam estar expostos os trabalhadores, "
           "tais como ruído, vibrações, pressões anormais, temperaturas extremas, radiações ionizantes, radiações não "
           "ionizantes, bem como o infrassom e o ultrassom."),
         S("a) Ruído"),
         P("Ruído é todo som indesejável, capaz de causar incômodo ou dano à audição. A exposição prolongada a "
           "níveis elevados de pressão sonora pode provocar a perda auditiva induzida por ruído (PAIR), irreversível, "
           "além de efeitos extra-auditivos como estresse, alterações do sono, da pressão arterial e da atenção."),
         P("Dose de ruído é a relação entre o tempo de exposição a um determinado nível e o tempo máximo permitido "
           "para esse nível. Quando há exposição a diferentes níveis durante a jornada, considera-se o efeito "
           "combinado: a soma das frações C1/T1 + C2/T2 + ... + Cn/Tn, em que Cn é o tempo total de exposição a um "
           "nível específico e Tn a máxima exposição diária permissível a esse nível. Se a soma exceder a unidade, a "
           "exposição estará acima do limite de tolerância."),
         P("Ruído contínuo ou intermitente é aquele que não é ruído de impacto; é medido em decibéis (dB) com "
           "instrumento operando no circuito de compensação \"A\" e circuito de resposta lenta (SLOW), com as leituras "
           "feitas próximas ao ouvido do trabalhador. Ruído de impacto é aquele que apresenta picos de energia "
           "acústica de duração inferior a 1 (um) segundo, a intervalos superiores a 1 (um) segundo; é medido em "
           "circuito linear e de resposta para impacto, com limite de tolerância de 130 dB (linear), ou de 120 dB(C) "
           "em circuito de resposta rápida (FAST) na falta de medidor de impacto."),
         P("Nível equivalente (Leq) é o nível constante que, no mesmo intervalo de tempo, transmite a mesma energia "
           "sonora que o ruído variável medido. Nível de exposição normalizado (NEN) é o nível de exposição "
           "convertido para uma jornada padrão de 8 horas diárias, usado na comparação com o limite de exposição "
           "ocupacional de 85 dB(A).")},
        // 8
        {S("Níveis Médios"),
         P("O nível médio representativo da exposição ocupacional diária é obtido a partir da dose (D) medida num "
           "tempo de amostragem (T, em horas), pela expressão Lavg = 80 + 16,61 × log10 (0,16 × D / T), com "
           "incremento de duplicação de dose igual a 5 dB. O nível de exposição normalizado é dado por "
           "NEN = NE + 10 × log10 (TE / 480), em que NE é o nível médio representativo da exposição diária e TE o "
           "tempo de duração da jornada, em minutos."),
         T("ANEXO Nº 1"),
         S("LIMITES DE TOLERÂNCIA PARA RUÍDO CONTÍNUO OU INTERMITENTE"),
         G("Nível de ruído dB(A)|Máxima exposição diária permissível\n85|8 horas\n86|7 horas\n87|6 horas\n"
           "88|5 horas\n89|4 horas e 30 minutos\n90|4 horas\n91|3 horas e 30 minutos\n92|3 horas\n93|2 horas e 40 "
           "minutos\n94|2 horas e 15 minutos\n95|2 horas\n96|1 hora e 45 minutos\n98|1 hora e 15 minutos\n100|1 hora\n"
           "102|45 minutos\n104|35 minutos\n105|30 minutos\n106|25 minutos\n108|20 minutos\n110|15 minutos\n"
           "112|10 minutos\n114|8 minutos\n115|7 minutos"),
         P("Não é permitida exposição a níveis de ruído acima de 115 dB(A) para indivíduos que não estejam "
           "adequadamente protegidos. Os tempos de exposição aos níveis de ruído não devem exceder os limites de "
           "tolerância fixados neste quadro.")},
        // 9
        {S("b) Vibrações"),
         P("As vibrações podem ser de corpo inteiro, transmitidas pelos assentos e pisos de veículos e máquinas, ou "
           "localizadas em mãos e braços, transmitidas por ferramentas manuais. São avaliadas pela aceleração "
           "resultante de exposição normalizada (aren) e pelo valor da dose de vibração resultante (VDVR), comparados "
           "aos limites do Anexo 8 da NR-15. Podem causar lesões osteomusculares, alterações circulatórias (como o "
           "fenômeno de Raynaud) e neurológicas."),
         S("c) Radiações Ionizantes"),
         P("São radiações capazes de ionizar a matéria, como os raios X, alfa, beta, gama e nêutrons, presentes em "
           "serviços de radiologia, radioterapia, gamagrafia industrial e medidores nucleares. Os limites de dose e "
           "as exigências de proteção são os da Comissão Nacional de Energia Nuclear (CNEN), a que remete o Anexo 5 "
           "da NR-15."),
         S("d) Radiações Não Ionizantes"),
         P("Micro-ondas, radiação ultravioleta, infravermelha e laser, presentes na soldagem elétrica, em fornos, "
           "na exposição solar e em equipamentos de telecomunicação. Podem causar queimaduras, lesões oculares e de "
           "pele; sua insalubridade é caracterizada por inspeção no local de trabalho (Anexo 7 da NR-15)."),
         S("e) Frio"),
         P("As atividades ou operações executadas no interior de câmaras frigoríficas, ou em locais que apresentem "
           "condições similares, que exponham os trabalhadores ao frio sem a proteção adequada, são consideradas "
           "insalubres por inspeção no local de trabalho (Anexo 9 da NR-15). Para o trabalho em ambientes "
           "artificialmente frios, recomenda-se o regime de recuperação térmica abaixo."),
         T("TABELA Nº 1"),
         G("Zona climática / Temperatura do ambiente|Trabalho contínuo máximo|Recuperação térmica\n"
           "Abaixo de 15 °C (zonas quente e subquente)|1 hora e 40 minutos|20 minutos\n"
           "Abaixo de 12 °C (zona mesotérmica)|1 hora e 40 minutos|20 minutos\n"
           "Abaixo de 10 °C (demais zonas)|1 hora e 40 minutos|20 minutos\n"
           "Abaixo de -18 °C|Somente com vestimenta térmica adequada|Conforme avaliação")},
        // 10
        {S("f) Calor"),
         P("A exposição ao calor deve ser avaliada pelo Índice de Bulbo Úmido - Termômetro de Globo (IBUTG), "
           "definido pelas equações: ambientes internos ou externos sem carga solar, IBUTG = 0,7 tbn + 0,3 tg; "
           "ambientes externos com carga solar, IBUTG = 0,7 tbn + 0,1 tbs + 0,2 tg; em que tbn é a temperatura de "
           "bulbo úmido natural, tg a temperatura de globo e tbs a temperatura de bulbo seco."),
         P("Os aparelhos utilizados são o termômetro de bulbo úmido natural, o termômetro de globo e o termômetro de "
           "mercúrio comum. As medições devem ser efetuadas no local onde permanece o trabalhador, à altura da região "
           "do corpo mais atingida."),
         P("Em função do índice obtido, o regime de trabalho intermitente será definido no Quadro Nº 1, para "
           "descanso no próprio local de trabalho, ou pelo Quadro Nº 2, quando o descanso se der em outro local, "
           "termicamente mais ameno, com o trabalhador em repouso ou exercendo atividade leve. A taxa de metabolismo "
           "de cada atividade é obtida no Quadro Nº 3."),
         P("A exposição excessiva ao calor pode provocar desidratação, câimbras, exaustão, intermação e distúrbios "
           "cardiovasculares. As medidas de controle incluem o isolamento das fontes, a ventilação e exaustão dos "
           "ambientes, a reposição hídrica e salina, a aclimatização dos trabalhadores, o uso de vestimentas "
           "adequadas e a organização de pausas."),
         P("Os períodos de descanso são considerados tempo de serviço para todos os efeitos legais. A determinação "
           "do tipo de atividade (leve, moderada ou pesada) é feita consultando-se o Quadro Nº 3.")},
        // 11
        {T("QUADRO Nº 1"),
         S("Regime de trabalho intermitente com descanso no próprio local de trabalho (por hora)"),
         G("Regime de trabalho|Leve|Moderada|Pesada\nTrabalho contínuo|até 30,0|até 26,7|até 25,0\n"
           "45 minutos trabalho / 15 minutos descanso|30,1 a 30,6|26,8 a 28,0|25,1 a 25,9\n"
           "30 minutos trabalho / 30 minutos descanso|30,7 a 31,4|28,1 a 29,4|26,0 a 27,9\n"
           "15 minutos trabalho / 45 minutos descanso|31,5 a 32,2|29,5 a 31,1|28,0 a 30,0\n"
           "Não é permitido o trabalho sem medidas de controle|acima de 32,2|acima de 31,1|acima de 30,0"),
         T("QUADRO Nº 2"),
         S("Limites de tolerância com descanso em outro local"),
         G("M (kcal/h)|Máximo IBUTG\n175|30,5\n200|30,0\n250|28,5\n300|27,5\n350|26,5\n400|26,0\n450|25,5\n500|25,0"),
         T("QUADRO Nº 3"),
         S("Taxas de metabolismo por tipo de atividade"),
         G("Tipo de atividade|kcal/h\nSentado em repouso|100\nTrabalho leve sentado, movimentos moderados com braços e "
           "tronco|125\nTrabalho leve em pé, trabalho moderado em máquina ou bancada|150\nTrabalho moderado sentado, "
           "movimentos vigorosos com braços e pernas|180\nTrabalho moderado em pé, em máquina ou bancada com alguma "
           "movimentação|220\nEm movimento, trabalho moderado de levantar ou empurrar|300\nTrabalho intermitente de "
           "levantar, empurrar ou arrastar pesos|440\nTrabalho fatigante|550")},
        // 12
        {S("g) Pressões Anormais"),
         P("São consideradas pressões anormais as pressões superiores ou inferiores à pressão atmosférica normal a "
           "que o trabalhador esteja submetido. Ocorrem nos trabalhos sob ar comprimido, como em tubulões "
           "pneumáticos e túneis pressurizados, e nos trabalhos submersos, em atividades de mergulho, bem como em "
           "grandes altitudes."),
         P("O trabalho sob condições hiperbáricas exige exame médico pré-admissional e periódico específicos, "
           "controle rigoroso dos tempos de compressão e descompressão, câmara de recompressão disponível no local e "
           "supervisão permanente por profissional habilitado, nos termos do Anexo 6 da NR-15."),
         P("Os principais efeitos à saúde decorrem da variação de pressão: barotraumas de ouvido, seios da face e "
           "pulmões, a doença descompressiva, a embolia gasosa, a narcose pelo nitrogênio e a intoxicação pelo "
           "oxigênio. A prevenção baseia-se no respeito às tabelas de descompressão, na seleção médica dos "
           "trabalhadores e na limitação da jornada."),
         P("Nenhum trabalhador poderá ser exposto a pressão superior a 3,4 kgf/cm², exceto em caso de emergência ou "
           "durante tratamento em câmara de recompressão, sob supervisão direta do médico responsável. A duração do "
           "período de trabalho sob ar comprimido não poderá ser superior a 8 horas, em pressões de trabalho de 0 a "
           "1,0 kgf/cm², e é reduzida progressivamente para pressões maiores."),
         P("Nos trabalhos submersos, as operações de mergulho devem obedecer ao planejamento prévio, às tabelas de "
           "descompressão aprovadas e às exigências de equipe mínima, comunicação e equipamentos de emergência.")},
        // 13
        {S("Trabalhos sob Altas e Baixas Pressões"),
         P("Nos trabalhos sob altas pressões, a compressão deve ser feita de forma lenta e gradual, e a descompressão "
           "deve seguir as tabelas oficiais, com paradas nos patamares indicados. Nos trabalhos sob baixas pressões, "
           "como em grandes altitudes ou em voos, devem ser observados os tempos de adaptação e a oferta de oxigênio "
           "suplementar quando necessária."),
         S("h) Umidade"),
         P("As atividades ou operações executadas em locais alagados ou encharcados, com umidade excessiva, capazes "
           "de produzir danos à saúde dos trabalhadores, são consideradas insalubres em decorrência de laudo de "
           "inspeção realizada no local de trabalho (Anexo 10 da NR-15). A umidade pode causar doenças de pele, das "
           "vias respiratórias e do aparelho circulatório; o controle faz-se pela drenagem dos pisos, pelo uso de "
           "botas e vestimentas impermeáveis e pela limitação do tempo de exposição."),
         T("5.2 Riscos Químicos - II"),
         P("Consideram-se agentes químicos as substâncias, compostos ou produtos que possam penetrar no organismo "
           "pela via respiratória, nas formas de poeiras, fumos, névoas, neblinas, gases ou vapores, ou que, pela "
           "natureza da atividade de exposição, possam ter contato ou ser absorvidos pelo organismo através da pele "
           "ou por ingestão."),
         P("Poeiras são partículas sólidas produzidas por ruptura mecânica de um sólido, como no lixamento, na "
           "moagem, no peneiramento e na perfuração de rochas; as poeiras minerais (sílica, asbesto) podem causar "
           "pneumoconioses, e as vegetais e orgânicas, alergias e bissinoses."),
         P("Fumos são partículas sólidas resultantes da condensação de vapores de metais fundidos, como nas "
           "operações de soldagem e fundição; podem causar a febre dos fumos metálicos e intoxicações por chumbo, "
           "manganês e cádmio."),
         P("Fumaças são partículas resultantes da combustão incompleta de materiais orgânicos, carregando fuligem, "
           "monóxido de carbono e outros produtos da queima.")},
        // 14
        {P("Névoas e neblinas são partículas líquidas produzidas por ruptura mecânica de um líquido ou pela "
           "condensação de vapores, como na pintura a pistola, na galvanoplastia e na aplicação de defensivos."),
         P("Gases são substâncias que, em condições normais de temperatura e pressão, estão no estado gasoso, como o "
           "monóxido de carbono, o gás sulfídrico, a amônia e o cloro. Vapores são a forma gasosa de substâncias "
           "normalmente líquidas ou sólidas, como os solventes orgânicos (tolueno, xileno, acetona) e o mercúrio."),
         P("Os gases e vapores podem ter ação irritante, asfixiante, anestésica ou tóxica sistêmica. Sua avaliação "
           "quantitativa é feita pela comparação das concentrações medidas na zona respiratória do trabalhador com "
           "os limites de tolerância do Anexo 11 da NR-15 ou, na sua falta, com os valores adotados pela ACGIH; "
           "algumas substâncias são avaliadas qualitativamente, conforme o Anexo 13."),
         T("5.3 Riscos Biológicos - III"),
         P("Consideram-se agentes biológicos as bactérias, fungos, bacilos, parasitas, protozoários e vírus, entre "
           "outros. A exposição ocorre principalmente em hospitais, laboratórios de análises clínicas, serviços de "
           "coleta de lixo urbano, esgotos, cemitérios, estábulos e no contato com animais e seus produtos."),
         P("A insalubridade é caracterizada pela avaliação qualitativa das atividades relacionadas no Anexo 14 da "
           "NR-15. As medidas de prevenção compreendem a vacinação dos trabalhadores, a higiene pessoal e dos "
           "ambientes, o uso de luvas, máscaras, aventais e óculos, o descarte seguro de materiais "
           "perfurocortantes, o controle de vetores e, nos serviços de saúde, o cumprimento da NR-32."),
         P("Os efeitos à saúde vão de infecções agudas, como hepatites e leptospirose, a doenças crônicas, como a "
           "tuberculose e as micoses profundas.")},
        // 15
        {T("5.4 Riscos Ergonômicos - IV"),
         P("Riscos ergonômicos são os fatores que podem afetar a integridade física ou mental do trabalhador, "
           "proporcionando-lhe desconforto ou doença. A NR-17 estabelece parâmetros que permitam a adaptação das "
           "condições de trabalho às características psicofisiológicas dos trabalhadores, de modo a proporcionar um "
           "máximo de conforto, segurança e desempenho eficiente."),
         P("Incluem o esforço físico intenso, o levantamento e transporte manual de peso, a exigência de postura "
           "inadequada, o controle rígido de produtividade, a imposição de ritmos excessivos, o trabalho em turno e "
           "noturno, as jornadas prolongadas, a monotonia e a repetitividade, e outras situações causadoras de "
           "estresse físico ou psíquico."),
         P("As condições de trabalho incluem aspectos relacionados ao levantamento, transporte e descarga de "
           "materiais, ao mobiliário, aos equipamentos e às condições ambientais do posto de trabalho, e à própria "
           "organização do trabalho. A avaliação ergonômica deve abordar, no mínimo, as condições de trabalho "
           "conforme estabelecido na NR-17."),
         P("Os principais danos à saúde são as lesões por esforços repetitivos e os distúrbios osteomusculares "
           "relacionados ao trabalho (LER/DORT), as lombalgias, a fadiga física e mental, os distúrbios do sono e "
           "as alterações do comportamento."),
         P("As medidas de controle compreendem a adequação do mobiliário e dos equipamentos às dimensões do "
           "trabalhador, a introdução de pausas e do rodízio de tarefas, o uso de meios mecânicos para o transporte "
           "de cargas, o treinamento sobre posturas corretas, a ginástica laboral e a revisão da organização do "
           "trabalho, com a participação dos trabalhadores.")},
        // 16
        {T("5.5 Risco de Acidentes - V"),
         P("São os fatores que colocam o trabalhador em situação de perigo e podem afetar sua integridade física ou "
           "moral: arranjo físico deficiente, máquinas e equipamentos sem proteção, ferramentas inadequadas ou "
           "defeituosas, eletricidade, probabilidade de incêndio ou explosão, armazenamento inadequado, animais "
           "peçonhentos, trabalho em altura e outras situações de risco que possam contribuir para a ocorrência de "
           "acidentes."),
         T("6. Tipos de Exposição"),
         P("A exposição é qualificada pela intensidade do agente e pela frequência com que o trabalhador se expõe:"),
         G("Intensidade|Descrição|Frequência|Descrição\nB - Baixa|Agente presente em nível inferior ao de ação|"
           "P - Permanente|Exposição durante toda a jornada\nM - Média|Agente entre o nível de ação e o limite de "
           "tolerância|I - Intermitente|Exposição em parte da jornada, com interrupções\nA - Alta|Agente acima do "
           "limite de tolerância|E - Eventual|Exposição ocasional, não rotineira"),
         T("7. Grau de Risco"),
         P("Da combinação entre intensidade e frequência resulta o grau de risco de cada agente, que orienta as "
           "prioridades do cronograma de ações:"),
         G("Grau|Significado|Ação\nB - Baixo|Exposição sem potencial de dano relevante|Manter as condições e "
           "monitorar\nM - Médio|Exposição que exige controle|Implantar medidas de controle e monitorar\nA - Alto|"
           "Exposição acima dos limites|Ações imediatas de eliminação ou redução\nI - Iminente|Risco grave e "
           "iminente à integridade|Paralisação da atividade até o controle")},
        // 17
        {T("8. Limites de Tolerância"),
         P("Entende-se por limite de tolerância a concentração ou intensidade máxima ou mínima, relacionada com a "
           "natureza e o tempo de exposição ao agente, que não causará dano à saúde do trabalhador durante a sua "
           "vida laboral (item 15.1.5 da NR-15). Na ausência de limites na NR-15, adotam-se os valores da ACGIH ou "
           "aqueles que venham a ser estabelecidos em negociação coletiva, desde que mais rigorosos."),
         S("8.1 Do Nível de Ação"),
         P("Considera-se nível de ação o valor acima do qual devem ser iniciadas ações preventivas de forma a "
           "minimizar a probabilidade de que as exposições aos agentes ambientais ultrapassem os limites de "
           "exposição. As ações incluem o monitoramento periódico da exposição, a informação aos trabalhadores e o "
           "controle médico. Para agentes químicos, o nível de ação corresponde à metade dos limites de exposição "
           "ocupacional; para o ruído, à dose de 0,5 (dose superior a 50%)."),
         T("9. Atividades e Operações Insalubres"),
         P("São consideradas atividades ou operações insalubres as que se desenvolvem acima dos limites de "
           "tolerância previstos nos Anexos 1, 2, 3, 5, 11 e 12 da NR-15, nas atividades mencionadas nos Anexos 6, "
           "13 e 14, e as comprovadas por laudo de inspeção do local de trabalho constantes dos Anexos 7, 8, 9 e 10. "
           "O exercício de trabalho em condições de insalubridade assegura ao trabalhador adicional de 40%, 20% ou "
           "10% do salário mínimo, conforme o grau máximo, médio ou mínimo; a eliminação ou neutralização da "
           "insalubridade determina a cessação do pagamento."),
         T("10. Nexo Causal"),
         P("Nexo causal é a relação de causa e efeito entre a exposição ao agente presente no ambiente de trabalho e "
           "o agravo à saúde do trabalhador. Seu estabelecimento cabe ao médico, com base na história ocupacional, "
           "no exame clínico, nos exames complementares, nos dados epidemiológicos e no conhecimento do ambiente "
           "de trabalho, para o qual o reconhecimento dos riscos deste programa constitui subsídio essencial.")},
        // 18
        {T("11. Metodologia"),
         P("O reconhecimento dos riscos foi realizado por inspeção nos locais de trabalho, com a observação das "
           "atividades, dos processos, das máquinas e dos produtos utilizados, e com entrevistas aos trabalhadores e "
           "ao acompanhante designado pelo empregador. As avaliações quantitativas seguem as metodologias das "
           "Normas de Higiene Ocupacional da FUNDACENTRO (NHO) e os critérios da NR-15."),
         S("11.1 Riscos Físicos"),
         P("a) Ruído: avaliado com dosímetro ou decibelímetro calibrados, no circuito de ponderação \"A\" e resposta "
           "lenta, com o microfone posicionado na zona auditiva do trabalhador, conforme a NHO-01 e o Anexo 1 da "
           "NR-15."),
         P("b) Vibrações: avaliadas com acelerômetros acoplados às superfícies de contato (assento, piso ou empunhadura), "
           "nos três eixos ortogonais, conforme as NHO-09 e NHO-10 e o Anexo 8 da NR-15."),
         P("c) Calor: avaliado pelo IBUTG, com medidor de estresse térmico posicionado à altura da região do corpo "
           "mais atingida, no período mais desfavorável do ciclo de trabalho, conforme a NHO-06 e o Anexo 3 da NR-15."),
         P("d) Radiações ionizantes: avaliadas por dosimetria individual e por levantamento radiométrico, por "
           "profissional habilitado, segundo as normas da CNEN.")},
        // 19
        {P("e) Radiações não ionizantes: avaliadas qualitativamente por inspeção do local de trabalho, com a "
           "identificação das fontes, do tempo de exposição e dos meios de proteção existentes."),
         P("f) Frio: avaliado qualitativamente por inspeção, com a medição da temperatura dos ambientes "
           "artificialmente frios e a verificação do regime de recuperação térmica e das vestimentas."),
         P("g) Pressões anormais: avaliadas pelo registro das pressões e tempos de trabalho, confrontados com as "
           "tabelas do Anexo 6 da NR-15."),
         P("h) Umidade: avaliada qualitativamente por inspeção, com a verificação da presença de água e da proteção "
           "dos trabalhadores."),
         S("11.2 Riscos Químicos"),
         P("Os agentes químicos são avaliados por amostragem do ar na zona respiratória do trabalhador, com bombas de "
           "amostragem calibradas e os meios de coleta indicados para cada agente (filtros, tubos adsorventes, "
           "impingers), seguidos de análise laboratorial por métodos reconhecidos (NIOSH, OSHA, NHO). Os "
           "resultados, corrigidos para a jornada, são comparados aos limites de tolerância do Anexo 11 da NR-15 "
           "ou aos da ACGIH."),
         P("Para os agentes do Anexo 13 da NR-15, a avaliação é qualitativa, baseada na identificação das "
           "substâncias pelas Fichas de Informação de Segurança de Produtos Químicos (FISPQ), na forma de uso e na "
           "frequência da exposição."),
         P("As poeiras minerais são avaliadas nas frações respirável e total, com determinação do teor de sílica "
           "livre cristalizada, conforme o Anexo 12 da NR-15.")},
        // 20
        {S("11.3 Riscos Biológicos"),
         P("Os agentes biológicos são avaliados qualitativamente, pela identificação das atividades e dos materiais "
           "de contato relacionados no Anexo 14 da NR-15, da frequência do contato e das medidas de proteção "
           "existentes."),
         T("12. Da Estrutura do PPRA"),
         P("O PPRA deverá conter, no mínimo, a seguinte estrutura: planejamento anual com estabelecimento de metas, "
           "prioridades e cronograma; estratégia e metodologia de ação; forma do registro, manutenção e divulgação "
           "dos dados; periodicidade e forma de avaliação do desenvolvimento do programa."),
         S("12.1 Planejamento Anual"),
         P("O planejamento anual estabelece as metas, as prioridades e o cronograma das ações de antecipação, "
           "reconhecimento, avaliação e controle dos riscos, definidas a partir dos resultados do levantamento. As "
           "prioridades seguem o grau de risco de cada agente, e as metas são revistas a cada avaliação do programa."),
         S("* O CRONOGRAMA ANUAL DE AÇÕES ENCONTRA-SE NA TABELA II"),
         S("12.2 Estratégia e Metodologia de Ação"),
         P("As ações do programa são desenvolvidas pela empresa com o apoio técnico do elaborador: o reconhecimento "
           "dos riscos por ambiente e cargo (Tabela I), a avaliação quantitativa quando necessária, a implantação "
           "das medidas de proteção coletiva, administrativas e individuais, nesta ordem de prioridade, e o "
           "acompanhamento da eficácia das medidas adotadas."),
         P("As medidas de proteção coletiva compreendem a eliminação ou redução da utilização ou formação de agentes "
           "prejudiciais à saúde, a prevenção da liberação ou disseminação desses agentes no ambiente de trabalho e "
           "a redução dos níveis ou da concentração desses agentes no ambiente.")},
        // 21
        {S("12.3 Forma de Registro, Manutenção e Divulgação dos Dados"),
         P("Deverá ser mantido pelo empregador um registro de dados, estruturado de forma a constituir um histórico "
           "técnico e administrativo do desenvolvimento do PPRA. Os dados deverão ser mantidos por um período mínimo "
           "de 20 (vinte) anos e estar sempre disponíveis aos trabalhadores interessados, a seus representantes e às "
           "autoridades competentes. O documento base e suas alterações deverão ser apresentados e discutidos na "
           "CIPA, quando existente, sendo sua cópia anexada ao livro de atas desta Comissão."),
         S("12.4 Periodicidade e Forma de Avaliação do Desenvolvimento do PPRA"),
         P("Deverá ser efetuada, sempre que necessário e pelo menos uma vez ao ano, uma análise global do PPRA para "
           "avaliação do seu desenvolvimento e realização dos ajustes necessários e estabelecimento de novas metas e "
           "prioridades. A avaliação considera o cumprimento do cronograma, os resultados das avaliações "
           "ambientais, as ocorrências de acidentes e doenças e as alterações nos processos e nos ambientes."),
         T("13. Do Desenvolvimento do PPRA"),
         P("As ações do PPRA devem ser desenvolvidas no âmbito de cada estabelecimento da empresa, sob a "
           "responsabilidade do empregador, com a participação dos trabalhadores, sendo sua abrangência e "
           "profundidade dependentes das características dos riscos e das necessidades de controle."),
         S("13.1 Da Antecipação e Reconhecimento dos Riscos"),
         P("A antecipação envolve a análise de projetos de novas instalações, métodos ou processos de trabalho, ou de "
           "modificação dos já existentes. O reconhecimento dos riscos contempla a sua identificação, a determinação "
           "e localização das possíveis fontes geradoras, a identificação das trajetórias e dos meios de propagação, "
           "a identificação das funções e do número de trabalhadores expostos, a caracterização das atividades e do "
           "tipo da exposição, a obtenção de dados que indiquem possível comprometimento da saúde, os possíveis "
           "danos descritos na literatura técnica e a descrição das medidas de controle já existentes.")},
        // 22
        {S("13.2 Da Avaliação Quantitativa"),
         P("A avaliação quantitativa deverá ser realizada sempre que necessária para comprovar o controle da "
           "exposição ou a inexistência dos riscos identificados na etapa de reconhecimento, dimensionar a exposição "
           "dos trabalhadores e subsidiar o equacionamento das medidas de controle."),
         S("13.3 Das Medidas de Controle"),
         P("Deverão ser adotadas as medidas necessárias e suficientes para a eliminação, a minimização ou o controle "
           "dos riscos ambientais sempre que forem verificadas: a identificação, na fase de antecipação, de risco "
           "potencial à saúde; a constatação, na fase de reconhecimento, de risco evidente à saúde; resultados de "
           "avaliações quantitativas acima dos limites; ou o nexo causal entre danos observados e a exposição."),
         S("13.4 Do Nível de Ação"),
         P("Sempre que as exposições ultrapassarem o nível de ação, serão objeto de controle sistemático, que "
           "incluirá o monitoramento periódico, a informação aos trabalhadores e o controle médico."),
         S("13.5 Do Monitoramento"),
         P("Para o monitoramento da exposição dos trabalhadores e das medidas de controle, deve ser realizada uma "
           "avaliação sistemática e repetitiva da exposição a um dado risco, visando à introdução ou modificação "
           "das medidas de controle, sempre que necessário."),
         S("13.6 Do Registro de Dados"),
         P("Os dados do monitoramento e das avaliações serão registrados e mantidos de forma a compor o histórico "
           "técnico e administrativo do programa."),
         T("14. Recomendações Gerais"),
         P("a) Manter os ambientes de trabalho limpos, organizados, iluminados e ventilados, com pisos em bom estado "
           "e passagens desobstruídas, e as instalações sanitárias e de conforto conforme a NR-24.")},
        // 23
        {P("b) Ordens de Serviço: elaborar e dar ciência aos empregados das ordens de serviço sobre segurança e "
           "saúde no trabalho (NR-1), informando os riscos de cada atividade, os meios para preveni-los, os "
           "procedimentos em caso de acidente e as obrigações e proibições a que estão sujeitos, com a assinatura "
           "do empregado e o arquivamento no seu prontuário."),
         P("c) Eleição da CIPA: constituir e manter em regular funcionamento a Comissão Interna de Prevenção de "
           "Acidentes, dimensionada conforme o quadro da NR-5 para o grupo e o número de empregados do "
           "estabelecimento, com eleição dos representantes dos empregados por escrutínio secreto, posse, "
           "treinamento e reuniões mensais registradas em ata. Quando o estabelecimento não se enquadrar no quadro, "
           "a empresa designará um responsável pelo cumprimento dos objetivos da NR-5, devidamente treinado."),
         P("d) Equipamentos de Proteção Individual: fornecer gratuitamente aos empregados os EPI adequados ao risco, "
           "em perfeito estado de conservação e funcionamento, com Certificado de Aprovação (CA) válido, sempre que "
           "as medidas de ordem geral não oferecerem completa proteção, enquanto as medidas de proteção coletiva "
           "estiverem sendo implantadas e para atender a situações de emergência (NR-6)."),
         P("Cabe ao empregador: adquirir o EPI adequado ao risco de cada atividade; exigir seu uso; orientar e "
           "treinar o trabalhador sobre o uso adequado, a guarda e a conservação; substituir imediatamente o EPI "
           "danificado ou extraviado; responsabilizar-se pela higienização e manutenção periódica; comunicar ao "
           "órgão competente qualquer irregularidade observada; e registrar o seu fornecimento ao trabalhador, "
           "podendo adotar livros, fichas ou sistema eletrônico."),
         P("Cabe ao empregado: usar o EPI apenas para a finalidade a que se destina; responsabilizar-se pela guarda e "
           "conservação; comunicar ao empregador qualquer alteração que o torne impróprio para uso; e cumprir as "
           "determinações do empregador sobre o uso adequado."),
         P("O registro da entrega pode seguir o modelo de ficha da página seguinte, uma por empregado, com a "
           "assinatura do empregado a cada entrega, troca ou devolução.")},
        // 24
        {T("Ficha de Entrega de Equipamento de Proteção Individual - EPI"),
         G("Empresa:|Setor:\nEmpregado:|Cargo:\nRegistro:|Data de Admissão:"),
         P("Declaro ter recebido gratuitamente os Equipamentos de Proteção Individual abaixo relacionados, bem como "
           "o treinamento sobre seu uso correto, guarda e conservação, comprometendo-me a usá-los apenas para a "
           "finalidade a que se destinam e a comunicar qualquer alteração que os torne impróprios para uso, ciente de "
           "que a recusa injustificada ao seu uso constitui ato faltoso (art. 158 da CLT)."),
         F("Data|EPI|Nº do C.A.|Qtde.|Motivo (entrega, troca, devolução)|Assinatura do Empregado\n#24")},
        // 25
        {P("e) Treinamentos: promover os treinamentos obrigatórios das Normas Regulamentadoras aplicáveis às "
           "atividades, mantendo o registro de conteúdo, carga horária, instrutor e participantes."),
         P("f) Sinalização: sinalizar os riscos, as rotas de fuga, as saídas de emergência e os equipamentos de "
           "combate a incêndio, conforme a NR-26."),
         P("g) Máquinas e equipamentos: manter as proteções fixas e móveis, os dispositivos de parada de emergência e "
           "os sistemas de segurança previstos na NR-12."),
         P("h) Instalações elétricas: manter as instalações conforme a NR-10, com quadros fechados e identificados e "
           "serviços executados por profissionais qualificados e autorizados."),
         P("i) Produtos químicos: manter as FISPQ disponíveis, armazenar os produtos em local ventilado e "
           "identificado e treinar os trabalhadores no seu manuseio."),
         P("j) Primeiros socorros: manter material de primeiros socorros sob a guarda de pessoa treinada (NR-7)."),
         P("k) Controle médico: realizar os exames do PCMSO conforme os riscos deste programa."),
         P("l) Ergonomia: realizar a avaliação ergonômica dos postos de trabalho conforme a NR-17."),
         P("m) Comunicação de mudanças: comunicar ao elaborador do programa as alterações de processos, produtos, "
           "ambientes e quadro de funcionários, para revisão do PPRA."),
         S("Prevenção e Combate a Incêndio - NR-23"),
         P("23.1 Todos os empregadores devem adotar medidas de prevenção de incêndios, em conformidade com a "
           "legislação estadual e as normas técnicas aplicáveis. O empregador deve providenciar para todos os "
           "trabalhadores informações sobre a utilização dos equipamentos de combate ao incêndio, os procedimentos "
           "para evacuação dos locais de trabalho com segurança e os dispositivos de alarme existentes.")},
        // 26
        {P("23.1.1 Os locais de trabalho deverão dispor de saídas em número suficiente e dispostas de modo que "
           "aqueles que se encontrem nesses locais possam abandoná-los com rapidez e segurança, em caso de "
           "emergência."),
         P("23.2 As aberturas, saídas e vias de passagem devem ser claramente assinaladas por meio de placas ou "
           "sinais luminosos, indicando a direção da saída."),
         P("23.3 Nenhuma saída de emergência deverá ser fechada à chave ou presa durante a jornada de trabalho."),
         P("23.4 As saídas de emergência podem ser equipadas com dispositivos de travamento que permitam fácil "
           "abertura do interior do estabelecimento."),
         P("23.5 Os extintores de incêndio devem ser adequados à classe de fogo a extinguir, estar em local de fácil "
           "visualização e acesso, sinalizados, desobstruídos e com a parte superior a no máximo 1,60 m do piso; "
           "devem ser inspecionados periodicamente e recarregados conforme as normas técnicas, com o registro na "
           "ficha de controle da página seguinte."),
         G("Classe de fogo|Materiais|Agente extintor indicado\nA|Madeira, papel, tecidos, borracha|Água, espuma\n"
           "B|Líquidos e gases inflamáveis|Pó químico, CO2, espuma\nC|Equipamentos elétricos energizados|CO2, pó "
           "químico\nD|Metais pirofóricos|Pó químico especial"),
         P("Os trabalhadores devem ser treinados no uso dos extintores e nos procedimentos de abandono, e a brigada "
           "de incêndio, quando exigida pela legislação estadual, deve ser constituída e treinada periodicamente."),
         P("Os equipamentos de combate a incêndio não podem ser utilizados para outros fins, e o acesso a eles deve "
           "ser mantido permanentemente desobstruído.")},
        // 27
        {T("Ficha de Controle e Monitoramento de Extintores de Incêndio"),
         G("Empresa:|Setor / Local:\nResponsável pela inspeção:|Período:"),
         F("Nº|Local|Tipo / Classe|Capacidade|Data da Recarga|Próxima Recarga|Teste Hidrostático|Lacre / Manômetro|"
           "Visto\n#26"),
         P("Inspecionar mensalmente: acesso desobstruído, sinalização, lacre, pressão do manômetro, estado do "
           "recipiente, da mangueira e do difusor. Registrar as recargas e os testes hidrostáticos conforme as "
           "normas técnicas.")},
        // 28
        {T("15. Das Responsabilidades"),
         P("Do empregador: estabelecer, implementar e assegurar o cumprimento do PPRA como atividade permanente da "
           "empresa. Dos trabalhadores: colaborar e participar na implantação e execução do PPRA, seguir as "
           "orientações recebidas nos treinamentos e informar ao seu superior hierárquico as ocorrências que, a seu "
           "julgamento, possam implicar riscos à saúde dos trabalhadores.")},
    };
    // Each call returns a reference to the same list, built once even if two threads make the
    // first call together, and alive until the program ends. Callers can keep the reference or
    // pointers to its items without copying; the const keeps one report from changing the wording
    // that the next one prints.
    return paginas;
}

} // namespace vemo::packs
